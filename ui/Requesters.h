#pragma once
// Every dialogue shown outside the program's windows goes through these.
// Button numbers follow the toolkit rule: 1 for the first button, 2, ...,
// and 0 for the last (the "Cancel" position).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

enum class RequestImage { None, Info, Warning, Error };

// A modal requester with `body` and "|"-separated `buttons`. Returns the
// button number. The body is shown as given (never used as a format).
// Return presses the button at `defaultPosition` (from the left).
int ChoiceRequest(std::string_view title, std::string_view body, std::string_view buttons,
                  RequestImage image = RequestImage::Warning, size_t defaultPosition = 0);

// Text entry with "OK" and "Cancel"; the field starts with `buffer` and
// accepts at most size-1 characters. True for OK (the text is left in
// `buffer`); false for Cancel or when the requester cannot be made.
bool StringRequest(std::string& buffer, size_t size, std::string_view title, std::string_view text,
                   bool hidden);

// Error requester with the single button "OK"; shown only while the main
// window is open and quiet mode is off.
void ErrorRequest(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with a text that is already formed (a catalog text with its
// arguments, see platform/FormatText.h).
void ErrorRequestText(std::string_view text);
// An error requester that needs no main window: the last word before the
// program ends, when the window is closed already. Silent in quiet mode;
// false when it was not shown.
bool ErrorRequestAlone(std::string_view text);

// "Enter password for user:\n%s" (cut at 255 characters); at most 23
// characters, typing hidden. None after "Cancel".
std::optional<std::string> PasswordRequest(std::string_view user);

struct FileRequestOptions {
    std::string title;
    std::string initialDrawer;  // an AmigaDOS or Linux path; assigns resolved
    std::string initialFile;
    bool saveMode = false;
    bool multiSelect = false;
    bool drawersOnly = false;
    std::string pattern;
};
struct FileRequestResult {
    std::string drawer;              // as a Linux path
    std::vector<std::string> files;  // names inside `drawer`
};
// Empty result when cancelled.
std::optional<FileRequestResult> FileRequest(const FileRequestOptions& options);

}  // namespace vorlix
