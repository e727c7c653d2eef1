#include "arexx/ScriptAttributes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arexx/ScriptParameters.h"
#include "core/QuietMode.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "core/Version.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/DirEntry.h"
#include "listing/FileListView.h"
#include "settings/SiteList.h"

namespace vorlix {

namespace {

const char* Flag(bool on) { return on ? "1" : "0"; }

const char* EntryType(const DirEntry& entry) {
    switch (entry.mode & MODE_TYPE_MASK) {
        case MODE_DIRECTORY:
            return "DIR";
        case MODE_LINK:
            return "LINK";
        default:
            return "FILE";
    }
}

// The variables of FILELIST, made as the answer goes out. The entries are
// copied when the command runs, so the list may change or go meanwhile;
// the copy holds each name once, side by side, with its size and kind.
class FileListStream : public ScriptVariableStream {
public:
    explicit FileListStream(std::string prefix) : prefix_(std::move(prefix)) {}

    // Exactly: grown by doubling, names_ would hold its old and new block at
    // once, on top of the list, for a million entries.
    void Reserve(size_t entries, size_t nameBytes) {
        items_.reserve(entries);
        names_.reserve(nameBytes);
    }
    void Add(const DirEntry& entry) {
        items_.push_back(
            {.size = entry.size, .length = static_cast<uint32_t>(entry.name.size()), .kind = EntryType(entry)[0]});
        names_.append(entry.name, 0, items_.back().length);
    }

    bool More(std::string& out) override {
        // Entries per call: a piece of some tens of kilobytes.
        constexpr size_t kEntriesPerCall = 512;
        const size_t end = std::min(next_ + kEntriesPerCall, items_.size());
        for (; next_ < end; ++next_) {
            const Item& item = items_[next_];
            SetName(next_, "NAME");
            AppendScriptVariable(out, name_, std::string_view(names_).substr(nameAt_, item.length));
            nameAt_ += item.length;
            SetName(next_, "SIZE");
            AppendScriptVariable(out, name_, Number(item.size));
            SetName(next_, "TYPE");
            AppendScriptVariable(out, name_, item.kind == 'D' ? "DIR" : item.kind == 'L' ? "LINK" : "FILE");
        }
        if (next_ < items_.size()) return true;
        name_ = prefix_ + "COUNT";
        AppendScriptVariable(out, name_, Number(static_cast<int64_t>(items_.size())));
        return false;
    }

private:
    // The names lie in names_ in the entries' order, each after the one
    // before: sixteen bytes an entry besides its name.
    struct Item {
        int64_t size;
        uint32_t length;
        char kind;  // the first letter of its TYPE
    };

    std::string_view Number(int64_t value) {
        const auto [end, ec] = std::to_chars(digits_, digits_ + sizeof digits_, value);
        return {digits_, static_cast<size_t>(end - digits_)};
    }
    // "<prefix><index>.<field>" into name_.
    void SetName(size_t index, std::string_view field) {
        name_.assign(prefix_);
        name_ += Number(static_cast<int64_t>(index));
        name_ += '.';
        name_ += field;
    }

    std::string prefix_;  // "<stem>.FILELIST."
    std::vector<Item> items_;
    std::string names_;
    size_t next_ = 0;
    size_t nameAt_ = 0;  // of the next entry's name in names_
    std::string name_;
    char digits_[24];
};

}  // namespace

int SetStateAttributes(ScriptContext& context, std::string_view stem) {
    int errors = 0;
    const auto set = [&](std::string_view format, std::string_view value) {
        errors |= context.SetStemVariable(stem, format, 0, value);
    };
    set("%s.VERSION", VersionLine() + "\r\n");
    set("%s.SCREEN", settings.OpenOnDefaultScreen ? std::string() : settings.PubScreen.value_or(std::string()));
    set("%s.HOST", SessionRemote().siteName);
    set("%s.PORT", std::to_string(SessionRemote().currentPort));
    set("%s.PROXYHOST", settings.ProxyServer.value_or(std::string()));
    set("%s.PROXYPORT", std::to_string(settings.ProxyPort));
    set("%s.USEPROXY", Flag(scriptLogin.useProxy));
    set("%s.ANONYMOUS", Flag(scriptLogin.userName.empty()));
    set("%s.USERNAME", scriptLogin.userName);
    set("%s.LOCALDIR", sessionState.localDir);
    set("%s.REMOTEDIR", SessionRemote().remoteDir);
    // "0" after a 421 answer to NOOP, as without a connection.
    set("%s.CONNECTED", Flag(ServerAnswers()));
    set("%s.QUIET", Flag(quiet));
    // What the running session has, not what the next CONNECT asks for.
    set("%s.ENCRYPTION", SessionConnected() && SessionConnection().tls.control ? "TLS" : "none");
    return errors;
}

int SetHotlistAttributes(ScriptContext& context, std::string_view stem) {
    int errors = 0;
    int n = 0;
    for (const SiteRow& row : siteList.rows) {
        static const SiteNode kNoNode;
        const SiteNode& site = row.node ? *row.node : kNoNode;
        const auto set = [&](std::string_view format, std::string_view value) {
            errors |= context.SetStemVariable(stem, format, n, value);
        };
        set("%s.HOTLIST.%d.NAME", site.SiteName.value_or(std::string()));
        set("%s.HOTLIST.%d.ADDRESS", site.SiteAddress.value_or(std::string()));
        set("%s.HOTLIST.%d.PORT", std::to_string(site.Port));
        set("%s.HOTLIST.%d.USERNAME", site.LoginName.value_or(std::string()));
        set("%s.HOTLIST.%d.PASSWORD", "");
        set("%s.HOTLIST.%d.ANONYMOUS", Flag(!HasText(site.LoginName)));
        set("%s.HOTLIST.%d.REMOTEDIR", site.RemoteDir.value_or(std::string()));
        set("%s.HOTLIST.%d.LOCALDIR", site.LocalDir.value_or(std::string()));
        set("%s.HOTLIST.%d.USEPROXY", Flag(site.Proxy));
        ++n;
    }
    errors |= context.SetStemVariable(stem, "%s.HOTLIST.COUNT", 0, std::to_string(n));
    return errors;
}

int SetFileListAttributes(ScriptContext& context, std::string_view stem) {
    std::string prefix(stem);
    prefix += ".FILELIST.";
    // The rest of each name is digits, dots and letters: the stem alone
    // decides whether the names can be set.
    if (!IsValidScriptVariableName(prefix + "COUNT")) return kScriptInvalidVariableName;
    auto stream = std::make_unique<FileListStream>(std::move(prefix));
    if (fileList != nullptr) {
        size_t entries = 0;
        size_t nameBytes = 0;
        for (size_t i = 0; i < fileList->rows.size(); ++i)
            if (const DirEntry* entry = fileList->Entry(i)) {
                ++entries;
                nameBytes += entry->name.size();
            }
        stream->Reserve(entries, nameBytes);
        for (size_t i = 0; i < fileList->rows.size(); ++i)
            if (const DirEntry* entry = fileList->Entry(i)) stream->Add(*entry);
    }
    context.answer.stream = std::move(stream);
    return 0;
}

}  // namespace vorlix
