#pragma once
// Small value types shared by every part of the toolkit interface.
#include <cstdint>
#include <string>

#include "platform/ListRows.h"

namespace vorlix::toolkit {

// A window as the program knows it; 0 is "no window".
using WindowId = int;
// A gadget's id inside its window, as input events report it.
using GadgetId = int;
// A loaded bitmap image (platform/ListRows.h); 0 is "no image".
using ImageId = vorlix::ImageId;

constexpr WindowId kNoWindow = 0;
using vorlix::kNoImage;

// A font by family and point size ("DejaVu Sans", 16). An empty family
// means the toolkit's default font.
struct FontSpec {
    std::string family;
    int pointSize = 0;
    bool operator==(const FontSpec&) const = default;
};

// Outer position and size of a window in desktop coordinates.
struct Geometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Geometry&) const = default;
};

}  // namespace vorlix::toolkit
