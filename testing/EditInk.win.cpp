#include "testing/EditInk.h"

#include "testing/ScreenPixels.h"

namespace qorn::testing {

int EditInkTop(HWND edit, const std::wstring& text) {
  SetWindowTextW(edit, text.c_str());
  // Neither a selection nor the caret may be taken for ink.
  SendMessageW(edit, EM_SETSEL, 0, 0);
  HideCaret(edit);
  RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const TScreenPixels pixels = ClientAreaPixels(edit);
  ShowCaret(edit);
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x)
      if (((pixels.At(x, y) >> 16) & 0xFF) < 128) return y;
  return -1;
}

}  // namespace qorn::testing
