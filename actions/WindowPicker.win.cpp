#include "actions/WindowPicker.h"

#include "actions/TargetWindow.h"

namespace {

TPickedWindow UnderCursor() {
  POINT at{};
  GetCursorPos(&at);
  TPickedWindow picked;
  picked.Window = WindowFromPoint(at);
  if (picked.Window) {
    // Up to 100 characters, as the edits of the page take them.
    picked.ClassName = WindowClassName(picked.Window).substr(0, 100);
    picked.Title = WindowTitle(picked.Window).substr(0, 100);
  }
  return picked;
}

}  // namespace

void TWindowPicker::Begin(HWND capture) {
  picking_ = true;
  framed_ = nullptr;
  SetCapture(capture);
}

TPickedWindow TWindowPicker::Move() {
  TPickedWindow picked = UnderCursor();
  if (picking_ && picked.Window != framed_) frame(picked.Window);
  return picked;
}

TPickedWindow TWindowPicker::End() {
  TPickedWindow picked = UnderCursor();
  picking_ = false;
  ReleaseCapture();
  unframe();
  // The frame was drawn on the screen over other programs: every window paints
  // itself again.
  InvalidateRect(nullptr, nullptr, TRUE);
  return picked;
}

void TWindowPicker::frame(HWND wnd) {
  unframe();
  framed_ = wnd;
  if (!wnd) return;
  RECT r{};
  GetWindowRect(wnd, &r);
  HDC screen = GetDC(nullptr);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FrameRect(screen, &r, blue);
  InflateRect(&r, -1, -1);
  FrameRect(screen, &r, blue);
  DeleteObject(blue);
  ReleaseDC(nullptr, screen);
}

void TWindowPicker::unframe() {
  if (framed_ && IsWindow(framed_)) {
    RedrawWindow(framed_, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_NOINTERNALPAINT | RDW_INVALIDATE);
    InvalidateRect(framed_, nullptr, TRUE);
  }
  framed_ = nullptr;
}
