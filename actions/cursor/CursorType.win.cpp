// How the program makes the cursor type: its page, and its executor, which needs
// nothing the program lends.
#include "actions/ActionServices.h"
#include "actions/cursor/CursorAction.h"
#include "actions/cursor/CursorFrame.h"

TActionFrame* MakeCursorFrame(TComponent* owner) { return CreateFrame<TFrameCursor>(owner); }

std::unique_ptr<IActionExecutor> MakeCursorExecutor(const TActionServices&) {
  return std::make_unique<TCursorExecutor>();
}
