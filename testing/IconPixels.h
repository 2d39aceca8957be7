// What an icon draws, for checks of which icon a window or a program carries.
#pragma once
#include "vcl/Win.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qorn::testing {

// The icon drawn at size x size over magenta, one 0x00RRGGBB value a pixel from the
// top left; empty without an icon.
std::vector<std::uint32_t> IconPixels(HICON icon, int size);
// The image of that size of an icon file, drawn the same way.
std::vector<std::uint32_t> IconFilePixels(const std::filesystem::path& file, int size);
// The icon's own width in pixels; 0 without one.
int IconWidth(HICON icon);

}  // namespace qorn::testing
