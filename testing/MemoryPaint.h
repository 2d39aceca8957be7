// Memory bitmaps for pixel checks: one to draw into, and a control painted into one
// of its own size (it starts black, so whatever the control leaves unpainted reads
// as black).
#pragma once
#include "vcl/Controls.h"
#include "vcl/Win.h"

// A memory bitmap of the screen's format, filled with one stock brush, to draw into.
class TMemoryBitmap {
 public:
  TMemoryBitmap(int width, int height, int stockBrush) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bmp_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bmp_);
    const RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(stockBrush)));
  }
  ~TMemoryBitmap() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  TMemoryBitmap(const TMemoryBitmap&) = delete;
  TMemoryBitmap& operator=(const TMemoryBitmap&) = delete;
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  HDC DC() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

// A control painted into a memory bitmap of its own size.
class TMemoryPaint {
 public:
  explicit TMemoryPaint(TControl* control) : bitmap_(control->GetWidth(), control->GetHeight(), BLACK_BRUSH) {
    control->Perform(WM_PAINT, reinterpret_cast<uintptr_t>(bitmap_.DC()), 0);
  }
  COLORREF At(int x, int y) const { return bitmap_.At(x, y); }
  HDC DC() const { return bitmap_.DC(); }

 private:
  TMemoryBitmap bitmap_;
};
