#include <memory>
#include <string>
#include <vector>

#include "arexx/ScriptHandlers.h"
#include "arexx/ServerRefusal.h"
#include "core/SessionTransferContext.h"
#include "ftp/TransferType.h"
#include "listing/DirEntry.h"
#include "listing/DirList.h"
#include "platform/AmigaPath.h"
#include "transfer/Downloads.h"
#include "transfer/Uploads.h"
#include "transfer/Viewing.h"

namespace vorlix {

namespace {

// BIN is accepted and changes nothing: binary is the default.
int TransferMode(const ScriptContext& context) { return context.args.Switch("ASCII") ? TRANSFER_ASCII : TRANSFER_BINARY; }

// One tagged row per name, each a regular file of size 0 (remote files in
// the current directory, or local paths for an upload).
std::unique_ptr<DirList> TaggedFiles(const std::vector<std::string>& names) {
    auto list = std::make_unique<DirList>();
    for (const std::string& name : names) {
        std::unique_ptr<DirEntry> entry = NewDirEntry(name, {}, {}, {}, MODE_FILE, 0);
        if (!entry) return nullptr;
        ListRow row = NewEntryRow(entry.release());
        row.tagged = true;
        row.hidden = false;
        list->rows.push_back(std::move(row));
    }
    return list;
}

// Downloads `files` to `target` (null: the local drawer); true when done.
// `replaceExisting` for the private copies fetched for viewing.
bool Download(const std::vector<std::string>& files, const char* target, int mode, bool replaceExisting = false) {
    std::unique_ptr<DirList> list = TaggedFiles(files);
    return list && DownloadEntries(*list, target, mode, SessionTransferContext(), replaceExisting) == BATCH_DONE;
}

bool Upload(const std::vector<std::string>& files, const char* remoteName, int mode) {
    std::unique_ptr<DirList> list = TaggedFiles(files);
    return list && UploadFiles(*list, remoteName, mode, SessionTransferContext()) == BATCH_DONE;
}

}  // namespace

void HandleGetCommand(ScriptContext& context) {
    const std::string file = context.args.Text("FILE").value_or(std::string());
    const std::optional<std::string> local = context.args.Text("LOCAL");
    if (RefusedBeforeSending(context, {file, local.value_or(std::string())})) return;
    context.SetRc(Download({file}, local ? local->c_str() : nullptr, TransferMode(context)) ? 0 : 5);
}

void HandleMGetCommand(ScriptContext& context) {
    const std::vector<std::string> files = context.args.Multi("FILE");
    if (RefusedBeforeSending(context, files)) return;
    context.SetRc(files.empty() || Download(files, nullptr, TransferMode(context)) ? 0 : 5);
}

void HandlePutCommand(ScriptContext& context) {
    const std::string file = context.args.Text("FILE").value_or(std::string());
    const std::optional<std::string> remote = context.args.Text("REMOTE");
    if (RefusedBeforeSending(context, {file, remote.value_or(std::string())})) return;
    context.SetRc(Upload({file}, remote ? remote->c_str() : nullptr, TransferMode(context)) ? 0 : 5);
}

void HandleMPutCommand(ScriptContext& context) {
    const std::vector<std::string> files = context.args.Multi("FILE");
    if (RefusedBeforeSending(context, files)) return;
    context.SetRc(files.empty() || Upload(files, nullptr, TransferMode(context)) ? 0 : 5);
}

void HandleViewCommand(ScriptContext& context) {
    const std::string file = context.args.Text("FILE").value_or(std::string());
    if (RefusedBeforeSending(context, {file})) return;
    if (!Download({file}, "T:", TransferMode(context), true)) {
        context.SetRc(5);
        return;
    }
    ViewFile(AddPart("T:", FilePart(file)), SessionTransferContext());
    context.SetRc(0);
}

}  // namespace vorlix
