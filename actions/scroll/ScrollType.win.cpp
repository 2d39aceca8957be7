// How the program makes the scrolling type: its page, and its executor, which needs
// nothing the program lends.
#include "actions/ActionServices.h"
#include "actions/scroll/ScrollAction.h"
#include "actions/scroll/ScrollFrame.h"

TActionFrame* MakeScrollFrame(TComponent* owner) { return CreateFrame<TFrameScroll>(owner); }

std::unique_ptr<IActionExecutor> MakeScrollExecutor(const TActionServices&) {
  return std::make_unique<TScrollExecutor>();
}
