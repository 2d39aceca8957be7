// How the program makes the other-tools type: its page, and its executor with the
// program's texts and its full-screen test.
#include "actions/ActionServices.h"
#include "actions/othertools/OtherToolsAction.h"
#include "actions/othertools/OtherToolsFrame.h"

TActionFrame* MakeOtherToolsFrame(TComponent* owner) { return CreateFrame<TFrameOther>(owner); }

std::unique_ptr<IActionExecutor> MakeOtherToolsExecutor(const TActionServices& services) {
  return std::make_unique<TOtherToolsExecutor>(
      services.Texts, services.FullScreen, [] { return Now(); }, services.ResetModifiers);
}
