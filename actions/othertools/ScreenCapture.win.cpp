#include "actions/othertools/ScreenCapture.h"

#include "vcl/Canvas.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Trace.h"

namespace {

void DrawCursor(HDC target) {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  if (!GetCursorInfo(&cursor) || !(cursor.flags & CURSOR_SHOWING) || !cursor.hCursor) return;
  ICONINFO info{};
  if (!GetIconInfo(cursor.hCursor, &info)) return;
  // The two bitmaps are copies made for the caller: one pair leaked per screenshot
  // otherwise.
  const TOnExit freed([&] {
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  });
  DrawIconEx(target, cursor.ptScreenPos.x - static_cast<int>(info.xHotspot),
             cursor.ptScreenPos.y - static_cast<int>(info.yHotspot), cursor.hCursor, 0, 0, 0, nullptr, DI_NORMAL);
}

}  // namespace

std::unique_ptr<TBitmap> CaptureScreen(bool includeCursor) {
  const HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  if (!screen) return nullptr;
  const TOnExit released([&] { ReleaseDC(desktop, screen); });
  const int width = GetDeviceCaps(screen, HORZRES);
  const int height = GetDeviceCaps(screen, VERTRES);
  if (width <= 0 || height <= 0) return nullptr;
  auto picture = std::make_unique<TBitmap>(width, height, pf24bit);
  HDC target = picture->GetCanvas()->GetHandle();
  if (!BitBlt(target, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT)) {
    Trace(L"the screen could not be copied");
    return nullptr;
  }
  if (includeCursor) DrawCursor(target);
  return picture;
}
