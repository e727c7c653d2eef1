#pragma once
// Localised texts. Every text the user sees is a CatalogEntry: a stable id
// and the built-in English text. GetString() returns the translation from
// the open catalog, or the built-in text when there is no catalog or the
// catalog lacks that id.
//
// A menu text with a keyboard shortcut is stored as the key character, a NUL
// and the label ("Q\0Quit"), so strlen() of such a text is 1: read the label
// from text + 2 when text[1] == '\0' (see MenuTextKey / MenuTextLabel).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct CatalogEntry {
    uint32_t id;
    const char* builtIn;
};

// Never fails. The returned text stays valid until CloseCatalog().
const char* GetString(const CatalogEntry& entry);

// Opens the catalog of the user's language (LC_ALL, then LC_MESSAGES, then
// LANG) from PROGDIR:catalogs/<lang>/vorlix.catalog, trying "de_DE" before
// "de". Returns true when a catalog was loaded; false means the built-in
// texts are used, which is not an error.
bool OpenCatalog();
// Loads one catalog file; replaces any open catalog. False when the file
// cannot be read (the built-in texts stay in use).
bool OpenCatalogFile(const std::string& path);
// Drops the translations; GetString() then returns the built-in texts.
void CloseCatalog();

// The language names to try, in order, for the given locale variables
// (empty or unset variables are passed as empty strings). "C", "POSIX" and
// names that could not be a directory name give none.
std::vector<std::string> CatalogLanguageCandidates(std::string_view lcAll,
                                                   std::string_view lcMessages,
                                                   std::string_view lang);

// Catalog file format (UTF-8 text, one entry a line):
//   id<TAB>text
// Lines that are empty or start with '#' are ignored, and so is any line
// that is not of that form. In the text, "\n" is a line feed, "\t" a tab,
// "\0" a NUL (for keyed menu texts) and "\\" a backslash; any other
// backslash is kept as it is. A later line for the same id replaces an
// earlier one. A translation whose printf conversions differ from those of
// the built-in text is ignored, because callers use such texts as formats.
struct CatalogLine {
    uint32_t id;
    std::string text;
};
// Parses a catalog's text; never fails (bad lines are skipped).
std::vector<CatalogLine> ParseCatalogText(std::string_view text);

// True when `translated` has the same printf conversions, in the same
// order, as `builtIn` (flags, width and precision may differ; "%%" is not a
// conversion).
bool SameFormatConversions(std::string_view builtIn, std::string_view translated);

// Every entry of the table, index == id.
std::span<const CatalogEntry* const> AllCatalogEntries();

// Keyed menu texts: the key character when the text is "<key>\0<label>",
// else none; the label is the text after the NUL, or the whole text.
std::optional<char> MenuTextKey(const char* text);
const char* MenuTextLabel(const char* text);

}  // namespace vorlix
