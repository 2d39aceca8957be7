// How the program makes the display brightness type: its page, and its executor
// over the monitor functions of "Dxva2.dll".
#include "actions/ActionServices.h"
#include "actions/brightness/BrightnessAction.h"
#include "actions/brightness/BrightnessFrame.h"

namespace Actions {

namespace {

class TBrightnessAction final : public IActionExecutor {
 public:
  explicit TBrightnessAction(const TActionServices& services)
      : failures_(services.Texts, services.FullScreen),
        monitor_(MakeDxva2Brightness()),
        executor_(*monitor_, failures_.Teller()) {}
  void Execute(int subCode, int held, TActionContext& context) override { executor_.Execute(subCode, held, context); }

 private:
  TFailureNotices failures_;
  std::unique_ptr<IMonitorBrightness> monitor_;
  TBrightnessExecutor executor_;  // after the monitor: its worker ends first
};

}  // namespace

TActionFrame* MakeBrightnessFrame(TComponent* owner) { return CreateFrame<TBrightnessFrame>(owner); }

std::unique_ptr<IActionExecutor> MakeBrightnessExecutor(const TActionServices& services) {
  return std::make_unique<TBrightnessAction>(services);
}

}  // namespace Actions
