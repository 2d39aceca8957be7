// A window's pixels as the screen shows them, for checks of what a user sees across a
// whole window (an empty band left where a control should be), where painting one
// control into memory (testing/MemoryPaint.h) cannot tell.
#pragma once
#include "vcl/Win.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qorn::testing {

struct TScreenPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, row by row
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// The window's client area, lifted above the others and painted afresh as for a
// screenshot; the whole window is saved to shot as well when one is named. Empty when
// the window could not be read.
TScreenPixels ClientAreaPixels(HWND wnd, const std::filesystem::path& shot = {});

// The window's client area as the window holds it to show, nothing painted afresh:
// what a user sees after a change that should have repainted it (a list closed over
// it). Read from the window itself (wine keeps each window's pixels whole), so a
// window of another test over it changes nothing. Empty when it could not be read.
TScreenPixels ClientAreaPixelsAsShown(HWND wnd);
// The same after the window and its controls painted themselves afresh.
TScreenPixels ClientAreaPixelsPaintedAfresh(HWND wnd);

// Saves pixels as a PNG file; false when it could not.
bool SavePixels(const TScreenPixels& pixels, const std::filesystem::path& file);

// The runs of rows made of one colour only around what is drawn: above the first row
// drawn, below the last, and the widest run between (0 when the rows drawn follow on).
struct TPlainMargins {
  int Top = 0;
  int Bottom = 0;
  int WidestBetween = 0;
  int WidestBetweenAt = -1;  // its first row
};
TPlainMargins PlainMargins(const TScreenPixels& pixels, std::uint32_t colour);

// A system colour (COLOR_BTNFACE ...) as the pixels hold it.
inline std::uint32_t ScreenColour(int systemColour) {
  const COLORREF c = GetSysColor(systemColour);
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace qorn::testing
