#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arexx/ScriptHandlers.h"
#include "arexx/ServerRefusal.h"
#include "core/SessionTransferContext.h"
#include "ftp/TransferType.h"
#include "listing/DirEntry.h"
#include "listing/DirList.h"
#include "listing/FileListView.h"
#include "listing/OutOfMemory.h"
#include "platform/AmigaPath.h"
#include "transfer/Downloads.h"
#include "transfer/Uploads.h"
#include "transfer/Viewing.h"

namespace vorlix {

namespace {

// BIN is accepted and changes nothing: binary is the default.
int TransferMode(const ScriptContext& context) { return context.args.Switch("ASCII") ? TRANSFER_ASCII : TRANSFER_BINARY; }

// The size of `name` as the shown listing of the current directory gives
// it: a regular file's entry of exactly that name (Aminet rows name files
// elsewhere). 0 when it is not listed.
int64_t ListedSize(const std::string& name) {
    if (fileList == nullptr) return 0;
    for (const ListRow& row : fileList->rows) {
        const auto* entry = static_cast<const DirEntry*>(row.userData);
        if (entry != nullptr && entry->name == name && (entry->mode & MODE_TYPE_MASK) == MODE_FILE &&
            !IsAminetEntry(entry->adtFlags))
            return entry->size;
    }
    return 0;
}

// One tagged row per name, each a regular file (remote files in the current
// directory, or local paths for an upload), of the size `sizeOf` gives;
// null when memory runs out.
std::unique_ptr<DirList> TaggedFiles(const std::vector<std::string>& names, int64_t (*sizeOf)(const std::string&)) {
    auto list = std::make_unique<DirList>();
    const bool made = WithinMemory([&] {
        for (const std::string& name : names) {
            ListRow& row = list->Append(MakeDirEntry(name, {}, {}, {}, MODE_FILE, sizeOf(name)));
            row.tagged = true;
            row.hidden = false;
        }
    });
    if (!made) return nullptr;
    return list;
}

int64_t NoSize(const std::string&) { return 0; }

struct Fetched {
    bool done = false;  // the batch was done
    int kept = 0;       // files the user kept instead of fetching them
};

// Downloads `files` to `target` (null: the local drawer), each of the size
// the listing shows, so that the existing-file question can offer to
// resume. `replaceExisting` for the private copies fetched for viewing.
Fetched Download(const std::vector<std::string>& files, const char* target, int mode, bool replaceExisting = false) {
    std::unique_ptr<DirList> list = TaggedFiles(files, &ListedSize);
    Fetched fetched;
    if (list)
        fetched.done = DownloadEntries(*list, target, mode, SessionTransferContext(), replaceExisting,
                                       &fetched.kept) == BATCH_DONE;
    return fetched;
}

bool Upload(const std::vector<std::string>& files, const char* remoteName, int mode) {
    std::unique_ptr<DirList> list = TaggedFiles(files, &NoSize);
    return list && UploadFiles(*list, remoteName, mode, SessionTransferContext()) == BATCH_DONE;
}

}  // namespace

void HandleGetCommand(ScriptContext& context) {
    const std::string file = context.args.Text("FILE").value_or(std::string());
    const std::optional<std::string> local = context.args.Text("LOCAL");
    if (RefusedBeforeSending(context, {file, local.value_or(std::string())})) return;
    // The file kept at the existing-file question was not fetched.
    const Fetched fetched = Download({file}, local ? local->c_str() : nullptr, TransferMode(context));
    context.SetRc(fetched.done && fetched.kept == 0 ? 0 : 5);
}

void HandleMGetCommand(ScriptContext& context) {
    const std::vector<std::string> files = context.args.Multi("FILE");
    if (RefusedBeforeSending(context, files)) return;
    context.SetRc(files.empty() || Download(files, nullptr, TransferMode(context)).done ? 0 : 5);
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
    if (!Download({file}, "T:", TransferMode(context), true).done) {
        context.SetRc(5);
        return;
    }
    context.SetRc(ViewFile(AddPart("T:", FilePart(file)), SessionTransferContext()) ? 0 : 5);
}

}  // namespace vorlix
