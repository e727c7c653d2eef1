#pragma once
// Bitmap images loaded from PNG files (with transparency), for list cells,
// toolbar buttons, requesters and image gadgets.
#include <string>

#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

// `path` is a Linux path. kNoImage when the file cannot be loaded.
ImageId LoadImage(const std::string& path);
// An icon of the desktop's icon theme by its freedesktop name
// ("view-refresh"), at the toolbar's icon size, in its normal look or as
// the theme draws it selected. kNoImage when the theme has no such icon.
ImageId LoadThemeImage(const std::string& name, bool selected);
// Images in use by a window must stay loaded until the window is closed.
void FreeImage(ImageId image);

}  // namespace vorlix::toolkit
