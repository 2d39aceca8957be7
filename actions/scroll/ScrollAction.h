// The executor of the scrolling family (codes 131, 132): scrolls the window that
// has the focus in the program in front, or the window under the mouse cursor, by
// lines or pages, and zooms with Ctrl and one wheel notch.
//
// The thread that runs this also answers the keyboard hook: wheel messages are
// posted, scroll bar messages sent with a short limit that gives up on a hung
// program (and then sends it no more of them).
#pragma once
#include "actions/ActionExecutors.h"
#include "actions/scroll/ScrollCommand.h"

class TScrollExecutor : public IActionExecutor {
 public:
  void Execute(int subCode, int held, TActionContext& context) override;
};
