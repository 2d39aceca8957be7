// The screen's pixels per logical inch, and window sizes scaled to them from the
// 96 they were designed at. Read once: a later change of the DPI is not seen.
#pragma once

struct TScreenDpi {
  int X = 96;
  int Y = 96;
  int ScaleX(int value) const { return value * X / 96; }
  int ScaleY(int value) const { return value * Y / 96; }
};

// LOGPIXELSX and LOGPIXELSY of the screen.
TScreenDpi ReadScreenDPI();
