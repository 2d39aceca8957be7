// The executor of the cursor family (codes 161-163): moves the mouse cursor a step
// towards a side, growing while the key repeats, and clicks or double-clicks a
// button where the cursor is. The events go through SyntheticInput, so they are
// the system's own mouse input and reach whatever window is under the cursor.
#pragma once
#include "actions/ActionExecutors.h"
#include "actions/cursor/CursorCommand.h"

class TCursorExecutor : public IActionExecutor {
 public:
  void Execute(int subCode, int held, TActionContext& context) override;

 private:
  TCursorSteps steps_;  // one for every cursor binding: a change of side starts again
};
