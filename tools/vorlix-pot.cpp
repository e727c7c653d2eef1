// Writes the translation template data/po/vorlix.pot from the program's
// table of texts, or checks that the file in the tree is current:
//   vorlix-pot FILE           write the template to FILE
//   vorlix-pot --check FILE   exit 1 when FILE differs from the template
// The output has no creation date, so it changes only when the texts do.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Catalog.h"
#include "platform/RegularFile.h"

namespace {

const char kHeader[] =
    "# Translation template for Vorlix.\n"
    "# Generated from platform/CatalogTexts.h by the build target update-pot;\n"
    "# do not edit. How to translate: data/po/README.\n"
    "#\n"
    "# Each message's context is the id of the text. A menu text may end in a\n"
    "# tab and one character: the item's shortcut key, pressed with Ctrl. A\n"
    "# translation may change that key, add one to an item or leave it out.\n"
    "#, fuzzy\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: Vorlix\\n\"\n"
    "\"Report-Msgid-Bugs-To: \\n\"\n"
    "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
    "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
    "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
    "\"Language: \\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n";

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    return out + "\"";
}

// A text of several lines is written one line per string, as msgmerge does.
std::string PoString(std::string_view keyword, std::string_view text) {
    size_t firstBreak = text.find('\n');
    if (firstBreak == std::string_view::npos || firstBreak + 1 == text.size()) {
        return std::string(keyword) + " " + Quoted(text) + "\n";
    }
    std::string out = std::string(keyword) + " \"\"\n";
    while (!text.empty()) {
        size_t end = text.find('\n');
        end = end == std::string_view::npos ? text.size() : end + 1;
        out += Quoted(text.substr(0, end)) + "\n";
        text.remove_prefix(end);
    }
    return out;
}

std::string Template() {
    std::string pot = kHeader;
    for (const vorlix::CatalogEntry* entry : vorlix::AllCatalogEntries()) {
        std::string_view text = entry->builtIn;
        pot += "\n";
        if (text.find('\t') != std::string_view::npos) {
            pot += "#. Menu item: label, tab, shortcut key.\n";
        }
        if (text.find('|') != std::string_view::npos) {
            pot += "#. Buttons, separated by |.\n";
        }
        if (text.find('_') != std::string_view::npos) {
            pot += "#. The character after _ is underlined and selects the gadget.\n";
        }
        if (text.find('%') != std::string_view::npos) {
            pot += "#, c-format\n";
        }
        pot += "msgctxt " + Quoted(vorlix::CatalogContext(*entry)) + "\n";
        pot += PoString("msgid", text);
        pot += "msgstr \"\"\n";
    }
    return pot;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: vorlix-pot [--check] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::string pot = Template();
    if (check) {
        std::string current;
        if (!vorlix::ReadRegularFile(path, 2 * pot.size(), current).ok() || current != pot) {
            std::fprintf(stderr, "%s is out of date: build the target update-pot and update the translations\n",
                         path);
            return 1;
        }
        return 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << pot;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}
