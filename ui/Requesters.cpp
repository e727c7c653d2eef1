/*
 * Wraps the toolkit's requesters for the rest of the program. Each function builds a request spec
 * from its arguments, stands the requester over the main window while that window is open, and
 * returns the toolkit's answer in the program's own terms. ErrorRequest formats its arguments
 * printf-style and hands the text to ErrorRequestText, and both stay silent when the main window
 * is closed or quiet mode is on. PasswordRequest is a StringRequest with hidden typing and a
 * 24-byte buffer.
 */
#include "ui/Requesters.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "core/QuietMode.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Requests.h"
#include "ui/toolkit/TextLimit.h"

namespace vorlix {

namespace {

// The size counts the terminator, so StringRequest turns it into a limit of 23 typed characters.
constexpr size_t kPasswordBufferSize = 24;
// The prompt is cut after the user name has been put into it, so a long name cannot make it longer
// than this.
constexpr int kPasswordTextMax = 255;

// Requesters stand over the main window while it is shown.
toolkit::WindowId RequesterParent() { return MainWindowOpen() ? MainWindowId() : toolkit::kNoWindow; }

// RequestImage::None has no toolkit kind of its own and shows as Info, as Info does; only Warning
// and Error keep their own kind.
toolkit::RequestKind KindOf(RequestImage image) {
    switch (image) {
        case RequestImage::Warning: return toolkit::RequestKind::Warning;
        case RequestImage::Error: return toolkit::RequestKind::Error;
        case RequestImage::None:
        case RequestImage::Info: break;
    }
    return toolkit::RequestKind::Info;
}

// OK comes first, so it is button 1, and Cancel comes last, so it is button 0 under the toolkit's
// numbering.
std::string OkCancelButtons() { return std::string(GetString(MSG_OK)) + "|" + GetString(MSG_CANCEL); }

}  // namespace

int ChoiceRequest(std::string_view title, std::string_view body, std::string_view buttons, RequestImage image,
                  size_t defaultPosition) {
    toolkit::RequestSpec spec;
    spec.title = std::string(title);
    spec.body = std::string(body);
    spec.buttons = std::string(buttons);
    spec.kind = KindOf(image);
    spec.defaultPosition = defaultPosition;
    return toolkit::ShowRequest(RequesterParent(), spec);
}

// Takes size minus one as the character limit, clamped to INT32_MAX (a size of 24 gives 23), and
// cuts both the initial text and the typed answer to it; on Cancel `buffer` keeps its old
// contents.
bool StringRequest(std::string& buffer, size_t size, std::string_view title, std::string_view text, bool hidden) {
    if (size == 0) return false;  // not even room for the terminator: cannot be made
    toolkit::TextRequestSpec spec;
    spec.title = std::string(title);
    spec.body = std::string(text);
    spec.buttons = OkCancelButtons();
    spec.maxChars = static_cast<int>(std::min<size_t>(size - 1, INT32_MAX));
    spec.hiddenTyping = hidden;
    spec.initial = toolkit::CutToChars(buffer, spec.maxChars);
    std::string typed;
    // Only button 1 (OK) is taken as an answer; Cancel (0) and any other result leave `buffer` as
    // it was.
    if (toolkit::TextRequest(RequesterParent(), spec, typed) != 1) return false;
    buffer = toolkit::CutToChars(typed, spec.maxChars);
    return true;
}

void ErrorRequest(const char* format, ...) {
    if (!MainWindowOpen() || quiet) return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The first pass only measures the text, which uses up `args`; that is why `again` was copied
    // first, for the second pass that writes it.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    // A negative length (a formatting failure) leaves the text empty, and the requester is still
    // shown.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed is one more than the text, to leave room for the terminator that std::string
    // keeps past its last character.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    ErrorRequestText(text);
}

void ErrorRequestText(std::string_view text) {
    if (!MainWindowOpen() || quiet) return;
    toolkit::RequestSpec spec;
    spec.body = std::string(text);
    spec.buttons = GetString(MSG_OK);
    spec.kind = toolkit::RequestKind::Error;
    // Parented on the main window directly, since the check above has already found it open.
    toolkit::ShowRequest(MainWindowId(), spec);
}

bool ErrorRequestAlone(std::string_view text) {
    // Needs only a running toolkit, not the main window; true means the requester was shown.
    if (quiet || !toolkit::ToolkitRunning()) return false;
    toolkit::RequestSpec request;
    request.title = GetString(MSG_VORLIX_TITLE);
    request.body = std::string(text);
    request.buttons = GetString(MSG_OK);
    request.kind = toolkit::RequestKind::Error;
    toolkit::ShowRequest(RequesterParent(), request);
    return true;
}

std::optional<std::string> PasswordRequest(std::string_view user) {
    // The user name is copied into a std::string because a string_view need not end in a
    // terminator and FormatText gets a C string.
    const std::string prompt =
        toolkit::CutToChars(FormatText(GetString(MSG_PASSWORD_PROMPT), std::string(user).c_str()), kPasswordTextMax);
    std::string password;
    if (!StringRequest(password, kPasswordBufferSize, GetString(MSG_PASSWORD_REQUEST_TITLE), prompt, true))
        return std::nullopt;
    return password;
}

std::optional<FileRequestResult> FileRequest(const FileRequestOptions& options) {
    toolkit::FileRequestSpec spec;
    spec.title = options.title;
    // An unknown assign leaves the choice of the starting drawer to the toolkit.
    if (!options.initialDrawer.empty()) spec.drawer = ResolvePath(options.initialDrawer).value_or(std::string());
    spec.file = options.initialFile;
    spec.pattern = options.pattern;
    spec.multiSelect = options.multiSelect;
    spec.saveMode = options.saveMode;
    spec.drawersOnly = options.drawersOnly;
    auto answer = toolkit::FileRequest(RequesterParent(), spec);
    if (!answer) return std::nullopt;
    // The drawer and file names are moved out of the toolkit's answer, not copied.
    return FileRequestResult{std::move(answer->drawer), std::move(answer->files)};
}

}  // namespace vorlix
