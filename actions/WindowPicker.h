// The drag-to-pick of the windows and keys pages: pressed on the picker button, the
// mouse is captured by the page; each move names the window under the cursor and
// draws a blue frame round it on the screen; releasing the button ends the pick
// and wipes the frame.
#pragma once
#include "vcl/Win.h"

#include <string>

struct TPickedWindow {
  HWND Window = nullptr;
  std::wstring ClassName;
  std::wstring Title;
};

class TWindowPicker {
 public:
  // capture: the page's window, which gets the mouse while picking.
  void Begin(HWND capture);
  bool Picking() const { return picking_; }
  // The window under the cursor now (framed when it is a new one).
  TPickedWindow Move();
  // The last window, and the pick is over.
  TPickedWindow End();

 private:
  void frame(HWND wnd);
  void unframe();

  bool picking_ = false;
  HWND framed_ = nullptr;
};
