// How the program makes the power type: its executor, with the program's monitor
// timers, named timers and texts, and the question window.
#include "actions/ActionServices.h"
#include "actions/ConfForm.h"
#include "actions/power/PowerAction.h"
#include "actions/power/PowerFrame.h"
#include "core/utils/SystemPower.h"
#include "model/Texts.h"

namespace Actions {

namespace {

// When the program lends no monitor timers: the monitor is only switched off and on
// through the seam, without keeping it off.
class TPlainMonitor final : public IMonitorSwitch {
 public:
  explicit TPlainMonitor(std::uintptr_t window) : window_(window) {}
  bool MonitorIsOff() const override { return off_; }
  void SwitchMonitorOff() override {
    off_ = true;
    SystemPower().MonitorPower(window_, 2);
  }
  void SwitchMonitorOn(std::function<void()> then) override {
    off_ = false;
    SystemPower().MonitorPower(window_, -1);
    if (then) then();
  }

 private:
  std::uintptr_t window_;
  bool off_ = false;
};

// Made when first asked: most runs never show it.
class TLazyConfirm final : public IPowerConfirm {
 public:
  explicit TLazyConfirm(const ITexts* texts) : texts_(texts) {}
  bool Pending() const override { return form_ && form_->Pending(); }
  void Ask(std::function<std::wstring()> question, std::function<void()> onOk) override {
    if (!form_) {
      form_.reset(CreateForm<TConfForm>(nullptr));
      form_->Texts = texts_;
    }
    form_->Ask(std::move(question), std::move(onOk));
  }
  void BringForward() override {
    if (form_) form_->BringForward();
  }

 private:
  const ITexts* texts_;
  std::unique_ptr<TConfForm> form_;
};

class TPowerAction final : public IActionExecutor {
 public:
  explicit TPowerAction(const TActionServices& services)
      : link_(services.Power),
        plainMonitor_(services.MainWindow),
        confirm_(services.Texts),
        executor_({link_ && link_->Monitor ? *link_->Monitor : plainMonitor_, *services.Timers, services.Texts,
                   confirm_, nullptr}) {
    if (link_) link_->Countdown = &executor_;
  }
  ~TPowerAction() override {
    if (link_ && link_->Countdown == &executor_) link_->Countdown = nullptr;
  }
  void Execute(int subCode, int held, TActionContext& context) override { executor_.Execute(subCode, held, context); }

 private:
  TPowerLink* link_;
  TPlainMonitor plainMonitor_;
  TLazyConfirm confirm_;
  TPowerExecutor executor_;
};

}  // namespace

TActionFrame* MakePowerFrame(TComponent* owner) { return CreateFrame<TPowerFrame>(owner); }

std::unique_ptr<IActionExecutor> MakePowerExecutor(const TActionServices& services) {
  // The countdown needs the program's named timers; without them nothing is timed.
  if (!services.Timers) return nullptr;
  return std::make_unique<TPowerAction>(services);
}

}  // namespace Actions
