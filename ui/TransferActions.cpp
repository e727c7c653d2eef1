/*
 * Menu actions for transfers: setting the transfer mode, downloading tagged rows, choosing local
 * files to upload, and viewing. DoPut gathers the chosen files into a private DirList of tagged
 * rows and hands it to UploadFiles. Before adding a file that would replace one of the same name
 * in the shown listing, it asks first. The busy pointer covers both the requester and the
 * transfer.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "aminet/DownloadTarget.h"
#include "core/SessionState.h"
#include "core/SessionTransferContext.h"
#include "listing/DirEntry.h"
#include "listing/FileListView.h"
#include "listing/OutOfMemory.h"
#include "platform/AmigaPath.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "transfer/Downloads.h"
#include "transfer/Uploads.h"
#include "transfer/Viewing.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/MenuNumbers.h"
#include "ui/Requesters.h"

namespace vorlix {

// 0 is binary and 1 is ASCII, as the check marks in PickTransferMode show; the value is passed to
// every transfer.
int transferMode = 0;

namespace {

// A chosen file's full path holds at most 1023 characters.
constexpr size_t kUploadPathSize = 1024;
constexpr int kYesButton = 1;

bool AnyRowTagged(const DirList& list) {
    return std::any_of(list.rows.begin(), list.rows.end(), [](const ListRow& row) { return row.tagged; });
}

int64_t LocalFileSize(const std::string& path) {
    struct stat st{};
    // A file that stat cannot read counts as 0 bytes, which is what the replace question then
    // shows.
    return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// The entry of the shown list named exactly `name`, or null.
const DirEntry* ShownEntryNamed(const std::string& name) {
    if (!fileList) return nullptr;
    for (size_t i = 0; i < fileList->rows.size(); ++i)
        if (const DirEntry* entry = fileList->Entry(i); entry && entry->name == name) return entry;
    return nullptr;
}

// False when the shown list holds a file of that name and the user does
// not want it replaced.
bool MayUpload(const std::string& name, int64_t localSize) {
    const DirEntry* existing = ShownEntryNamed(name);
    if (!existing) return true;
    const std::string question = FormatText(GetString(MSG_FILE_EXISTS_REPLACE), name.c_str(),
                                            static_cast<long>(existing->size), static_cast<long>(localSize));
    // Only the first button, Yes, allows the replace; any other answer skips that file.
    return ChoiceRequest({}, question, GetString(MSG_YES_NO), RequestImage::Warning) == kYesButton;
}

// A tagged row naming the local file `path`; false when it cannot be made.
bool AddUpload(DirList& uploads, const std::string& path, int64_t size) {
    return WithinMemory([&] {
        // The row points at the entry that uploads keeps, so the row stays valid as long as
        // uploads does. WithinMemory's result is what AddUpload returns.
        DirEntry& entry = uploads.Keep(MakeDirEntry(path, std::nullopt, std::nullopt, std::nullopt, MODE_FILE, size));
        ListRow row = EntryRow(&entry, false, false);
        row.tagged = true;
        uploads.rows.push_back(std::move(row));
    });
}

// The files chosen in `chosen` that are to be sent, in the requester's order.
void CollectUploads(const FileRequestResult& chosen, DirList& uploads) {
    for (const std::string& name : chosen.files) {
        std::string path = chosen.drawer;
        // A name that AddPart cannot join within kUploadPathSize characters is skipped, as is one
        // the user declines to replace.
        if (!AddPart(path, name, kUploadPathSize)) continue;
        const int64_t size = LocalFileSize(path);
        if (!MayUpload(name, size)) continue;
        AddUpload(uploads, path, size);
    }
}

}  // namespace

void PickTransferMode(int mode) {
    if (mode == transferMode) return;
    transferMode = mode;
    SetCommandChecked(MainWindowId(), MenuCommand::Binary, mode == 0);
    SetCommandChecked(MainWindowId(), MenuCommand::Ascii, mode == 1);
}

bool DoGet() {
    // Having nothing to download is not an error: the result is true in every case.
    if (!fileList || !AnyRowTagged(*fileList)) return true;
    BusyPointerOn();
    DownloadEntries(*fileList, DownloadTarget(sessionState.aminetMode), transferMode, SessionTransferContext());
    BusyPointerOff();
    return true;
}

bool DoPut() {
    FileRequestOptions options;
    options.title = GetString(MSG_SELECT_UPLOAD);
    options.initialDrawer = sessionState.localDir;
    options.multiSelect = true;
    BusyPointerOn();
    const std::optional<FileRequestResult> chosen = FileRequest(options);
    // A cancelled requester only drops the busy pointer; no reload happens.
    if (!chosen) {
        BusyPointerOff();
        return true;
    }
    DirList uploads;
    CollectUploads(*chosen, uploads);
    if (!uploads.rows.empty()) UploadFiles(uploads, nullptr, transferMode, SessionTransferContext());
    // The listing is reloaded even when every file was skipped.
    DoReload();
    BusyPointerOff();
    return true;
}

void ViewFirstTagged(bool readme) { ViewEntries(readme, transferMode, SessionTransferContext()); }

}  // namespace vorlix
