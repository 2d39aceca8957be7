// How the program makes the Winamp type: its page and its executor.
#include "actions/ActionServices.h"
#include "actions/winamp/WinampAction.h"
#include "actions/winamp/WinampFrame.h"

namespace Actions {

TActionFrame* MakeWinampFrame(TComponent* owner) { return CreateFrame<TWinampFrame>(owner); }

std::unique_ptr<IActionExecutor> MakeWinampExecutor(const TActionServices& services) {
  return std::make_unique<TWinampAction>(services);
}

}  // namespace Actions
