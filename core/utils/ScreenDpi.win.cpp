#include "core/utils/ScreenDpi.h"

#include "vcl/Win.h"

TScreenDpi ReadScreenDPI() {
  TScreenDpi dpi;
  if (HDC dc = GetDC(nullptr)) {
    dpi.X = GetDeviceCaps(dc, LOGPIXELSX);
    dpi.Y = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
  }
  return dpi;
}
