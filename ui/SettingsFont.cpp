/*
 * Converts between the settings' font names, which end in ".font", and the toolkit's family names;
 * FontFromSettings gives a font only for a non-empty name and a non-zero size.
 */
#include "ui/SettingsFont.h"

namespace vorlix {

namespace {
constexpr std::string_view kSuffix = ".font";
}

std::optional<toolkit::FontSpec> FontFromSettings(const OptText& name, uint16_t size) {
    if (!name || name->empty() || size == 0) return std::nullopt;
    return toolkit::FontSpec{FontFamilyOf(*name), size};
}

std::string FontFamilyOf(std::string_view name) {
    // Only one suffix is removed: "a.font.font" gives "a.font".
    if (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
    return std::string(name);
}

std::string SettingsFontName(std::string_view family) { return std::string(family) + std::string(kSuffix); }

}  // namespace vorlix
