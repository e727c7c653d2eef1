#pragma once
// Fonts as the settings name them ("DejaVu Sans.font", 16) and as the
// toolkit does (family "DejaVu Sans", 16).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Settings.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// The font a name and size of the settings give; none unless both are set.
std::optional<toolkit::FontSpec> FontFromSettings(const OptText& name, uint16_t size);
// The family a settings font name stands for: the name without ".font".
std::string FontFamilyOf(std::string_view name);
// The settings name of a font family: the family with ".font".
std::string SettingsFontName(std::string_view family);

}  // namespace vorlix
