#pragma once
// Localised texts. Every text the user sees is a CatalogEntry: a stable id
// and the built-in English text. GetString() returns the translation from
// the open catalog, or the built-in text when there is no catalog or the
// catalog lacks that text.
//
// Catalogs are gettext's (data/po/README tells translators how to work):
// one message per entry, its msgctxt the entry's id in decimal and its
// msgid the built-in English text, so a translation applies only while the
// English text it was made for is unchanged. The build compiles
// data/po/<lang>.po with msgfmt into
// <data directory>/locale/<lang>/LC_MESSAGES/vorlix.mo.
//
// A menu item with a shortcut key has the text "<label>\t<key>" (see
// ui/MenuTemplate.h); translators may change both parts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct CatalogEntry {
    uint32_t id;
    const char* builtIn;
};

// Never fails. The returned text stays valid until the catalog is closed
// or replaced.
const char* GetString(const CatalogEntry& entry);

// Opens the catalog of the user's language, chosen the way gettext chooses
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; see CatalogLanguageCandidates),
// from PROGDIR:locale/<lang>/LC_MESSAGES/vorlix.mo. Returns true when a
// catalog was loaded; false means the built-in texts are used, which is not
// an error.
bool OpenCatalog();
// Loads one .mo file; replaces any open catalog. False when the file is
// missing or unusable (the open catalog stays). A file that is there but is
// no regular file (a FIFO must not hang start-up) or no catalog is reported
// on standard error.
bool OpenCatalogFile(const std::string& path);
// Loads a catalog from the bytes of a .mo file; replaces any open catalog.
// False when the bytes are no .mo file (the open catalog stays). A
// translation whose printf conversions differ from those of the built-in
// text is ignored, because callers use such texts as formats.
bool LoadCatalog(std::string_view moFile);
// Drops the translations; GetString() then returns the built-in texts.
void CloseCatalog();

// The language names to try, in order, for the given environment variables
// (unset ones passed as empty strings): the locale is the first non-empty
// of LC_ALL, LC_MESSAGES and LANG; "C", "POSIX" or none give no names.
// Otherwise the names come from LANGUAGE (a colon-separated list) when it
// is set, else from the locale. Each name loses its codeset (".UTF-8") and
// modifier ("@euro") and is followed by its language alone ("de_DE", "de").
// Names that could not be a directory name are skipped.
std::vector<std::string> CatalogLanguageCandidates(std::string_view language, std::string_view lcAll,
                                                   std::string_view lcMessages, std::string_view lang);

// The msgctxt of an entry's message: its id in decimal.
std::string CatalogContext(const CatalogEntry& entry);

// True when `translated` has the same printf conversions, in the same
// order, as `builtIn` (flags, width and precision may differ; "%%" is not a
// conversion).
bool SameFormatConversions(std::string_view builtIn, std::string_view translated);

// Every entry of the table, index == id.
std::span<const CatalogEntry* const> AllCatalogEntries();

}  // namespace vorlix
