#pragma once
// Import of the settings file of earlier versions: an IFF FORM of type PREF
// with a version-0 PRHD header, "FWPR" (global settings) and "FWSO" (one
// site each) chunks. Read only; the program never writes this format.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/SiteNode.h"

namespace vorlix {

// Chunks larger than this are skipped, as earlier versions did.
constexpr size_t kOldSettingsChunkLimit = 40960;

// Reads the file at `path` into `settings` and `siteList`, replacing the
// site list and the six released setting texts. Returns whether the file
// was imported; when it was not (unreadable, not recognised, or more sites
// than a settings file can keep), nothing has changed and `why` says why.
// Raising settingsChanged and hotlistStale is the caller's part.
bool ImportOldSettings(const std::string& path, std::string* why = nullptr);
// The same from an open stream (left open).
bool ImportOldSettingsFromStream(std::FILE* stream);

// Stores the fields of an "FWPR" record into `settings`, and its SortMode
// into the file list's current order. False, storing nothing, when the
// chunk is too short for the record's fixed part.
bool ReadOldPrefsChunk(std::span<const uint8_t> chunk);

// A new node from an "FWSO" record, its password unscrambled with the low
// byte of the current Cookie; none when the chunk is too short for the
// record's fixed part.
std::unique_ptr<SiteNode> ReadOldSiteChunk(std::span<const uint8_t> chunk);

struct FontSpec {
    std::string name;
    std::optional<uint16_t> size;  // none when no digit follows the "/"
};
// Splits "name/size" at its last "/"; a text without "/" is all name. The
// size keeps its low 8 bits, as every stored font size does.
FontSpec SplitFontSpec(std::string_view text);

}  // namespace vorlix
