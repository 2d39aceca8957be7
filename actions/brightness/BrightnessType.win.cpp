// How the program makes the display brightness type: its page, and its executor
// over the monitor functions of "Dxva2.dll".
#include "actions/ActionServices.h"
#include "actions/brightness/BrightnessAction.h"
#include "actions/brightness/BrightnessFrame.h"

namespace {

class TBrightnessAction final : public IActionExecutor {
 public:
  TBrightnessAction() : monitor_(MakeDxva2Brightness()), executor_(*monitor_) {}
  void Execute(int subCode, int held, TActionContext& context) override { executor_.Execute(subCode, held, context); }

 private:
  std::unique_ptr<IMonitorBrightness> monitor_;
  TBrightnessExecutor executor_;  // after the monitor: its worker ends first
};

}  // namespace

TActionFrame* MakeBrightnessFrame(TComponent* owner) { return CreateFrame<TFrameDisp>(owner); }

std::unique_ptr<IActionExecutor> MakeBrightnessExecutor(const TActionServices&) {
  return std::make_unique<TBrightnessAction>();
}
