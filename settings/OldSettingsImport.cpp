#include "settings/OldSettingsImport.h"

#include <algorithm>
#include <array>
#include <utility>

#include "settings/SortMode.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/RegularFile.h"
#include "settings/IffReader.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"

namespace vorlix {

namespace {

constexpr uint32_t kPrefId = MakeIffId('P', 'R', 'E', 'F');
constexpr uint32_t kHeaderId = MakeIffId('P', 'R', 'H', 'D');
constexpr uint32_t kPrefsId = MakeIffId('F', 'W', 'P', 'R');
constexpr uint32_t kSiteId = MakeIffId('F', 'W', 'S', 'O');

constexpr size_t kPrefsStringsOffset = 36;
constexpr size_t kSiteStringsOffset = 28;
constexpr int32_t kDefaultProxyPort = 21;

// Bits high..low of a word, counted from 0 at the least significant bit.
uint32_t Bits(uint32_t word, unsigned high, unsigned low) {
    const uint32_t width = high - low + 1;
    const uint32_t mask = width >= 32 ? 0xFFFFFFFFU : ((1U << width) - 1U);
    return (word >> low) & mask;
}

bool Bit(uint32_t word, unsigned bit) { return Bits(word, bit, bit) != 0; }

int32_t SignedBits(uint32_t word, unsigned high, unsigned low) {
    const uint32_t width = high - low + 1;
    const uint32_t value = Bits(word, high, low);
    const uint32_t sign = 1U << (width - 1);
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}

// The old files come from a system whose texts are ISO-8859-1; every text
// of ours is UTF-8.
std::string Latin1ToUtf8(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

// The NUL-terminated strings after a record's fixed part, one per set bit
// of its presence mask. A string that runs to the end of the chunk without
// a terminator ends there; bits beyond the last string carry nothing.
class PackedStrings {
public:
    PackedStrings(std::span<const uint8_t> chunk, size_t offset)
        : bytes_(chunk.subspan(std::min(offset, chunk.size()))) {}

    std::optional<std::string> Next() {
        if (position_ >= bytes_.size()) return std::nullopt;
        const auto rest = bytes_.subspan(position_);
        const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
        const auto length = static_cast<size_t>(end - rest.begin());
        position_ += length + 1;
        return std::string(reinterpret_cast<const char*>(rest.data()), length);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Every string of the record, indexed by mask bit; unset where the mask bit
// is clear or the record ran out of strings.
template <size_t Count>
std::array<std::optional<std::string>, Count> UnpackStrings(std::span<const uint8_t> chunk, size_t offset,
                                                            uint32_t mask) {
    std::array<std::optional<std::string>, Count> strings;
    PackedStrings packed(chunk, offset);
    for (size_t bit = 0; bit < Count; ++bit) {
        if ((mask >> bit) & 1U) strings[bit] = packed.Next();
    }
    return strings;
}

void StoreText(OptText& field, const std::optional<std::string>& raw) {
    if (raw) field = Latin1ToUtf8(*raw);
}

void StoreFont(OptText& name, uint16_t& size, const std::optional<std::string>& raw) {
    if (!raw) return;
    FontSpec spec = SplitFontSpec(Latin1ToUtf8(*raw));
    name = std::move(spec.name);
    if (spec.size) size = *spec.size;
}

// The scrambled password as stored: each byte combined by exclusive-or with
// the Cookie's low byte. A byte that comes out as NUL ends the text, as it
// did for the C string it once was.
std::string UnscramblePassword(std::string raw, int32_t cookie) {
    const auto key = static_cast<uint8_t>(static_cast<uint32_t>(cookie) & 0xFFU);
    for (char& c : raw) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    raw.resize(std::min(raw.size(), raw.find('\0')));
    return raw;
}

bool ReadHeaderVersion0(IffReader& reader) {
    // The header comes before the records; a record first means no header.
    while (const auto chunk = reader.NextChunk()) {
        if (chunk->id == kHeaderId) return chunk->whole && !chunk->body.empty() && chunk->body[0] == 0;
        if (chunk->id == kPrefsId || chunk->id == kSiteId) return false;
    }
    return false;
}

void ImportSiteChunk(std::span<const uint8_t> body) {
    auto node = ReadOldSiteChunk(body);
    if (!node) return;
    if (!node->SiteName) node->SiteName = node->SiteAddress ? *node->SiteAddress : GetString(MSG_SITE_NAME_NONE);
    AddSiteNode(siteList, std::move(node));
}

}  // namespace

FontSpec SplitFontSpec(std::string_view text) {
    FontSpec spec;
    const size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) {
        spec.name = std::string(text);
        return spec;
    }
    spec.name = std::string(text.substr(0, slash));
    const std::string_view digits = text.substr(slash + 1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return spec;
    uint32_t size = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') break;
        size = (size * 10 + static_cast<uint32_t>(c - '0')) & 0xFFU;
    }
    spec.size = static_cast<uint16_t>(size);
    return spec;
}

bool ReadOldPrefsChunk(std::span<const uint8_t> chunk) {
    if (chunk.size() < kPrefsStringsOffset) return false;
    const uint32_t mask = *ReadBigEndian32(chunk, 0);
    const uint32_t wordA = *ReadBigEndian32(chunk, 4);
    const uint32_t wordB = *ReadBigEndian32(chunk, 24);
    Settings& s = settings;

    const auto strings = UnpackStrings<10>(chunk, kPrefsStringsOffset, mask);
    StoreText(s.LocalDir, strings[0]);
    StoreText(s.AnonymousPW, strings[1]);
    StoreText(s.LoginName, strings[2]);
    StoreText(s.DefaultSite, strings[3]);
    StoreText(s.ProxyServer, strings[4]);
    StoreText(s.ViewCommand, strings[5]);
    StoreText(s.HideADTPattern, strings[6]);
    StoreFont(s.FontName, s.FontSize, strings[7]);
    StoreFont(s.ListFontName, s.ListFontSize, strings[8]);
    StoreText(s.PubScreen, strings[9]);

    s.Showdotfiles = Bit(wordA, 31);
    // Ports and counts are unsigned: read as signed, a port above 32767 or
    // a cache size above 7 would come out negative.
    const auto proxyPort = static_cast<int32_t>(Bits(wordA, 30, 15));
    s.ProxyPort = proxyPort == 0 ? kDefaultProxyPort : proxyPort;
    s.DefaultProxy = Bit(wordA, 14);
    s.IgnoreCase = Bit(wordA, 13);
    s.Cookie = SignedBits(wordA, 12, 5);
    s.CacheSize = static_cast<uint8_t>(Bits(wordA, 4, 1));
    s.ShowAllADTFiles = Bit(wordA, 0);

    s.LeftEdge = static_cast<int16_t>(*ReadBigEndian16(chunk, 8));
    s.TopEdge = static_cast<int16_t>(*ReadBigEndian16(chunk, 10));
    s.Width = static_cast<int16_t>(*ReadBigEndian16(chunk, 12));
    s.Height = static_cast<int16_t>(*ReadBigEndian16(chunk, 14));
    s.LastAminetDate = *ReadBigEndian32(chunk, 16);
    s.BufferSize = *ReadBigEndian32(chunk, 20);
    s.LastAMOTD = *ReadBigEndian32(chunk, 28);

    s.PreserveAminetDir = Bit(wordB, 31);
    s.DeleteFiles = Bit(wordB, 30);
    s.DisplayBeep = Bit(wordB, 29);
    s.ShowMOTD = Bit(wordB, 28);
    s.GetReadme = Bit(wordB, 27);
    s.SortMode = static_cast<int32_t>(Bits(wordB, 26, 23));
    s.ToolBar = !Bit(wordB, 21);
    s.UseDefaultFonts = !Bit(wordB, 20);
    s.OpenOnDefaultScreen = !Bit(wordB, 19);

    // Only the two orders exist; anything else falls back to by name.
    sortMode = s.SortMode == 1 ? 1 : 0;
    NormaliseSettings(s);
    return true;
}

std::unique_ptr<SiteNode> ReadOldSiteChunk(std::span<const uint8_t> chunk) {
    if (chunk.size() < kSiteStringsOffset) return nullptr;
    const uint32_t mask = *ReadBigEndian32(chunk, 0);
    const uint32_t siteWord = *ReadBigEndian32(chunk, 8);
    auto node = NewSiteNode();

    auto strings = UnpackStrings<7>(chunk, kSiteStringsOffset, mask);
    StoreText(node->SiteAddress, strings[0]);
    StoreText(node->RemoteDir, strings[1]);
    StoreText(node->LocalDir, strings[2]);
    StoreText(node->DirString, strings[3]);
    StoreText(node->LoginName, strings[4]);
    if (strings[5]) {
        node->Password = Latin1ToUtf8(UnscramblePassword(std::move(*strings[5]), settings.Cookie));
        node->passwordKnown = true;
    }
    StoreText(node->SiteName, strings[6]);

    node->Flags = static_cast<int32_t>(*ReadBigEndian32(chunk, 4));
    node->VMSDIR = static_cast<uint8_t>(Bits(siteWord, 31, 29));
    node->Port = static_cast<int32_t>(Bits(siteWord, 28, 13));
    node->Proxy = Bit(siteWord, 12);
    node->HotList = Bit(siteWord, 11);
    node->Anonymous = Bit(siteWord, 10) || !node->LoginName;
    const auto menuType = static_cast<uint8_t>(Bits(siteWord, 9, 8));
    // Kind 3 does not exist; such a row is taken as a plain site.
    node->MenuType = menuType <= SITE_KIND_MEMBER ? menuType : uint8_t{SITE_KIND_SITE};
    node->ShowChildren = Bit(siteWord, 7);
    node->BarLabel = Bit(siteWord, 6);
    node->ADT = Bit(siteWord, 5);
    node->SaveRemDir = false;
    return node;
}

bool ImportOldSettingsFromStream(std::FILE* stream) {
    IffReader reader(stream, kOldSettingsChunkLimit);
    const auto formType = reader.ReadFormHeader();
    if (!formType || *formType != kPrefId || !ReadHeaderVersion0(reader)) return false;

    FreeSiteList(siteList);
    ReleaseSettingsStrings(settings);
    while (const auto chunk = reader.NextChunk()) {
        if (!chunk->whole) continue;
        if (chunk->id == kPrefsId) {
            ReadOldPrefsChunk(chunk->body);
        } else if (chunk->id == kSiteId) {
            ImportSiteChunk(chunk->body);
        }
    }
    if (!siteList.rows.empty()) UpdateGroupVisibility(siteList);
    return true;
}

bool ImportOldSettings(const std::string& path, std::string* why) {
    // The settings file is always larger than the old file it came from, so
    // an old file beyond the settings file's limit cannot be kept anyway.
    std::string contents;
    const ReadFileResult read = ReadRegularFile(path, kSettingsFileLimit, contents);
    if (!read.ok()) {
        if (why != nullptr) *why = DescribeReadFileError(path, read);
        return false;
    }
    // Kept until the imported list is known to fit in a settings file.
    Settings settingsBefore = settings;
    const int sortModeBefore = sortMode;
    SiteList listBefore = std::move(siteList);
    siteList = SiteList{};

    std::FILE* stream = fmemopen(contents.data(), contents.size(), "rb");
    const bool recognised = stream != nullptr && ImportOldSettingsFromStream(stream);
    if (stream != nullptr) std::fclose(stream);
    const bool fits = recognised && SettingsDocument().size() <= kSettingsFileLimit;
    if (fits) {
        NoteAmigaViewCommandReplaced(ReplaceAmigaViewCommand(settings));
        return true;
    }

    settings = std::move(settingsBefore);
    sortMode = sortModeBefore;
    siteList = std::move(listBefore);
    if (why != nullptr) {
        *why = FormatText(GetString(recognised ? MSG_OLD_SETTINGS_TOO_MANY_SITES : MSG_OLD_SETTINGS_UNRECOGNISED),
                          path.c_str());
    }
    return false;
}

}  // namespace vorlix
