// The open catalog and the lookup behind GetString().
#include "platform/Catalog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/Assign.h"
#include "platform/MoFile.h"
#include "platform/RegularFile.h"

namespace vorlix {

namespace {

// One slot per table id; a slot is used only when `present` is set.
struct OpenedCatalog {
    std::vector<std::string> texts;
    std::vector<bool> present;
};

OpenedCatalog& Current() {
    static OpenedCatalog catalog;
    return catalog;
}

// A catalog larger than this is not one of ours.
constexpr size_t kMaxCatalogBytes = 4 * 1024 * 1024;

// gettext joins a message's context and msgid with this byte.
constexpr char kContextSeparator = '\004';

// The conversions of a printf format, each as its '*' count, length
// modifier and conversion letter; an unusable conversion becomes "!".
std::vector<std::string> FormatConversions(std::string_view format) {
    std::vector<std::string> conversions;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i++] != '%') {
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        std::string signature;
        while (i < format.size() && std::strchr("-+ #0'", format[i]) != nullptr) {
            ++i;
        }
        auto skipCount = [&] {
            if (i < format.size() && format[i] == '*') {
                signature += '*';
                ++i;
                return;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                ++i;
            }
        };
        skipCount();
        if (i < format.size() && format[i] == '.') {
            ++i;
            skipCount();
        }
        while (i < format.size() && std::strchr("hlLqjzt", format[i]) != nullptr) {
            signature += format[i++];
        }
        if (i < format.size() && std::strchr("diouxXeEfFgGaAcsp", format[i]) != nullptr) {
            signature += format[i++];
        } else {
            signature.assign(1, '!');  // "%n", "%1$s", a trailing "%", ... (assign: GCC 12 -Wrestrict false alarm)
        }
        conversions.push_back(std::move(signature));
    }
    return conversions;
}

// The locale name of a LANGUAGE item or locale variable without codeset
// and modifier, when it can serve as a directory name.
std::optional<std::string_view> PlainLanguageName(std::string_view name) {
    name = name.substr(0, name.find('@'));
    name = name.substr(0, name.find('.'));
    if (name.empty() || name.size() > 64) {
        return std::nullopt;
    }
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (!plain) {
            return std::nullopt;
        }
    }
    return name;
}

void AddCandidate(std::vector<std::string>& candidates, std::string_view name) {
    for (const std::string& known : candidates) {
        if (known == name) {
            return;
        }
    }
    candidates.emplace_back(name);
}

}  // namespace

const char* GetString(const CatalogEntry& entry) {
    const OpenedCatalog& catalog = Current();
    if (entry.id < catalog.present.size() && catalog.present[entry.id]) {
        return catalog.texts[entry.id].c_str();
    }
    return entry.builtIn;
}

std::string CatalogContext(const CatalogEntry& entry) {
    return std::to_string(entry.id);
}

bool SameFormatConversions(std::string_view builtIn, std::string_view translated) {
    std::vector<std::string> expected = FormatConversions(builtIn);
    std::vector<std::string> found = FormatConversions(translated);
    for (const std::string& conversion : found) {
        if (conversion == "!") {
            return false;
        }
    }
    return expected == found;
}

bool LoadCatalog(std::string_view moFile) {
    std::optional<std::vector<MoMessage>> messages = ReadMoFile(moFile);
    if (!messages) {
        return false;
    }
    std::span<const CatalogEntry* const> table = AllCatalogEntries();
    std::unordered_map<std::string, uint32_t> idOfKey;
    for (const CatalogEntry* entry : table) {
        idOfKey.emplace(CatalogContext(*entry) + kContextSeparator + entry->builtIn, entry->id);
    }
    OpenedCatalog loaded;
    loaded.texts.resize(table.size());
    loaded.present.resize(table.size(), false);
    for (const MoMessage& message : *messages) {
        auto found = idOfKey.find(std::string(message.original));
        // Messages of other programs' versions, plural forms and empty
        // translations have no use here.
        if (found == idOfKey.end() || message.translation.empty() ||
            message.translation.find('\0') != std::string_view::npos) {
            continue;
        }
        uint32_t id = found->second;
        if (!SameFormatConversions(table[id]->builtIn, message.translation)) {
            continue;
        }
        loaded.texts[id] = std::string(message.translation);
        loaded.present[id] = true;
    }
    Current() = std::move(loaded);
    return true;
}

bool OpenCatalogFile(const std::string& path) {
    std::string content;
    ReadFileResult read = ReadRegularFile(path, kMaxCatalogBytes, content);
    if (!read.ok()) {
        // A language without a catalog is the usual case, not worth a word.
        bool missing = read.error == ReadFileError::CannotOpen &&
                       (read.sysError == ENOENT || read.sysError == ENOTDIR);
        if (!missing) {
            // Stays English: no catalog is open yet (OpenCatalog closes the
            // old one first), so the description is the built-in text too.
            std::fprintf(stderr, "vorlix: %s; catalog ignored\n", DescribeReadFileError(path, read).c_str());
        }
        return false;
    }
    if (!LoadCatalog(content)) {
        std::fprintf(stderr, "vorlix: %s is not a gettext catalog; ignored\n", path.c_str());
        return false;
    }
    return true;
}

void CloseCatalog() {
    Current() = OpenedCatalog();
}

std::vector<std::string> CatalogLanguageCandidates(std::string_view language, std::string_view lcAll,
                                                   std::string_view lcMessages, std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    std::string_view localeName = locale.substr(0, locale.find_first_of(".@"));
    if (localeName.empty() || localeName == "C" || localeName == "POSIX") {
        return {};
    }
    std::vector<std::string> candidates;
    std::string_view names = !language.empty() ? language : locale;
    while (!names.empty()) {
        size_t colon = names.find(':');
        std::optional<std::string_view> name = PlainLanguageName(names.substr(0, colon));
        names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
        if (!name) {
            continue;
        }
        AddCandidate(candidates, *name);
        size_t territory = name->find('_');
        if (territory != std::string_view::npos && territory > 0) {
            AddCandidate(candidates, name->substr(0, territory));
        }
    }
    return candidates;
}

bool OpenCatalog() {
    CloseCatalog();
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value != nullptr ? value : "");
    };
    for (const std::string& language : CatalogLanguageCandidates(
             variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"))) {
        std::optional<std::string> path = ResolvePath("PROGDIR:locale/" + language + "/LC_MESSAGES/vorlix.mo");
        if (path && OpenCatalogFile(*path)) {
            return true;
        }
    }
    return false;
}

}  // namespace vorlix
