// The open catalog and the lookup behind GetString().
#include "platform/Catalog.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/Assign.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

// One slot per table id; a slot is used only when `present` is set.
struct OpenedCatalog {
    bool open = false;
    std::vector<std::string> texts;
    std::vector<bool> present;
};

OpenedCatalog& Current() {
    static OpenedCatalog catalog;
    return catalog;
}

// A catalog larger than this is not one of ours.
constexpr std::streamsize kMaxCatalogBytes = 4 * 1024 * 1024;

std::string_view WholeText(const char* text) {
    // A keyed menu text hides its label behind a NUL.
    if (text[0] != '\0' && text[1] == '\0') {
        return std::string_view(text, 2 + std::strlen(text + 2));
    }
    return text;
}

std::string UnescapeCatalogText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            text += raw[i];
            continue;
        }
        switch (raw[i + 1]) {
        case 'n': text += '\n'; ++i; break;
        case 't': text += '\t'; ++i; break;
        case '0': text += '\0'; ++i; break;
        case '\\': text += '\\'; ++i; break;
        default: text += '\\'; break;
        }
    }
    return text;
}

std::optional<uint32_t> ParseId(std::string_view digits) {
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    uint32_t id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        id = id * 10 + static_cast<uint32_t>(c - '0');
    }
    return id;
}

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

}  // namespace

const char* GetString(const CatalogEntry& entry) {
    const OpenedCatalog& catalog = Current();
    if (catalog.open && entry.id < catalog.present.size() && catalog.present[entry.id]) {
        return catalog.texts[entry.id].c_str();
    }
    return entry.builtIn;
}

std::vector<CatalogLine> ParseCatalogText(std::string_view text) {
    std::vector<CatalogLine> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        std::optional<uint32_t> id = ParseId(line.substr(0, tab));
        if (!id) {
            continue;
        }
        lines.push_back({*id, UnescapeCatalogText(line.substr(tab + 1))});
    }
    return lines;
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

bool OpenCatalogFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string content;
    content.resize(static_cast<size_t>(kMaxCatalogBytes) + 1);
    file.read(content.data(), kMaxCatalogBytes + 1);
    std::streamsize got = file.gcount();
    if (file.bad() || got > kMaxCatalogBytes) {
        return false;
    }
    content.resize(static_cast<size_t>(got));

    std::span<const CatalogEntry* const> table = AllCatalogEntries();
    OpenedCatalog loaded;
    loaded.open = true;
    loaded.texts.resize(table.size());
    loaded.present.resize(table.size(), false);
    for (CatalogLine& line : ParseCatalogText(content)) {
        if (line.id >= table.size()) {
            continue;  // a newer program's text; nothing asks for it
        }
        std::string_view builtIn = WholeText(table[line.id]->builtIn);
        if (!SameFormatConversions(MenuTextLabel(builtIn.data()),
                                   MenuTextLabel(line.text.c_str()))) {
            continue;
        }
        if (line.text.size() == 1) {
            // A one-character text reads as a key with an empty label
            // (MenuTextLabel looks past the second character).
            line.text += '\0';
        }
        loaded.texts[line.id] = std::move(line.text);
        loaded.present[line.id] = true;
    }
    Current() = std::move(loaded);
    return true;
}

void CloseCatalog() {
    Current() = OpenedCatalog();
}

std::vector<std::string> CatalogLanguageCandidates(std::string_view lcAll,
                                                   std::string_view lcMessages,
                                                   std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    locale = locale.substr(0, locale.find('@'));
    locale = locale.substr(0, locale.find('.'));
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.size() > 64) {
        return {};
    }
    // The name becomes a directory name: letters, digits, '_' and '-' only.
    for (char c : locale) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (!plain) {
            return {};
        }
    }
    std::vector<std::string> candidates{std::string(locale)};
    size_t territory = locale.find('_');
    if (territory != std::string_view::npos && territory > 0) {
        candidates.emplace_back(locale.substr(0, territory));
    }
    return candidates;
}

bool OpenCatalog() {
    CloseCatalog();
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value != nullptr ? value : "");
    };
    for (const std::string& language :
         CatalogLanguageCandidates(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"))) {
        std::optional<std::string> path =
            ResolvePath("PROGDIR:catalogs/" + language + "/vorlix.catalog");
        if (path && OpenCatalogFile(*path)) {
            return true;
        }
    }
    return false;
}

std::optional<char> MenuTextKey(const char* text) {
    if (text[0] != '\0' && text[1] == '\0') {
        return text[0];
    }
    return std::nullopt;
}

const char* MenuTextLabel(const char* text) {
    return MenuTextKey(text) ? text + 2 : text;
}

}  // namespace vorlix
