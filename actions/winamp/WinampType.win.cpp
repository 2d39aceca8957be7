// How the program makes the Winamp type: its page and its executor.
#include "actions/ActionServices.h"
#include "actions/winamp/WinampAction.h"
#include "actions/winamp/WinampFrame.h"

TActionFrame* MakeWinampFrame(TComponent* owner) { return CreateFrame<TFrameWA>(owner); }

std::unique_ptr<IActionExecutor> MakeWinampExecutor(const TActionServices& services) {
  return std::make_unique<TWinampAction>(services);
}
