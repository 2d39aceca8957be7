// The executor of the power family (codes 61-68): power off, reboot, standby,
// hibernate and log off on a worker thread, the monitor off and back on, the screen
// saver and the shell's shut-down dialog; codes 61-66 can ask first and can wait for
// a countdown in the information display. It works from the binding's parameters
// alone, whether or not the settings page exists; every call that would change the
// machine goes through core/utils/SystemPower.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/power/PowerCountdown.h"
#include "actions/power/PowerLink.h"
#include "vcl/ScopeGuards.h"

class INamedTimers;
class ITexts;

namespace Actions {

// The question before a power command (ConfForm.h in the program).
class IPowerConfirm {
 public:
  virtual ~IPowerConfirm() = default;
  // A question waits for its answer (on screen, or hidden by the system).
  virtual bool Pending() const = 0;
  // Shows the question, worded by `question` in the language of the moment (again
  // when the language changes while it waits); onOk runs when the user answers OK,
  // nothing on Cancel.
  virtual void Ask(std::function<std::wstring()> question, std::function<void()> onOk) = 0;
  // The waiting question shown again and brought forward as it was first shown: its
  // key pressed again must reach it, wherever it went meanwhile.
  virtual void BringForward() = 0;
};

struct TPowerWorld {
  IMonitorSwitch& Monitor;
  INamedTimers& Timers;
  const ITexts* Texts = nullptr;   // none: the built-in texts
  IPowerConfirm& Confirm;
  std::function<TDateTime()> WallNow;  // the local date and time; read when a countdown starts
};

class TPowerExecutor final : public IActionExecutor, public IPowerCountdownControl {
 public:
  explicit TPowerExecutor(TPowerWorld world) : world_(std::move(world)) {}
  ~TPowerExecutor() override;

  // subCode = code - 60 (TPowerCode): asks first when the binding says so.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Runs code with params, after the question; now skips the countdown.
  void Run(TPowerCode code, const std::string& params, bool now);

  bool CountdownLastMinute() const override { return countdown_ && countdown_->LastMinute(); }
  void StopOffTimer() override;
  bool CountdownRunning() const;

  // The worker thread of the last power command (tests wait for it).
  void* Worker() const { return worker_.get(); }

 private:
  void act(TPowerCode code, const std::string& params, TActionContext* context);
  void run(TPowerCode code, const std::string& params, bool now, TActionContext* context);
  void timed(TPowerCode code, const std::string& params, const TPowerParams& p, TActionContext* context);
  void startWorker(TPowerCode code, bool force);
  void tick();
  void show(const TCountdownShow& s);
  void tell(const std::wstring& text, TActionContext* context);
  std::wstring text(const wchar_t* key, const wchar_t* defaultText) const;
  std::wstring actionName(TPowerCode code) const;
  TCountdownWords words() const;
  TCountdownNow now() const;

  TPowerWorld world_;
  std::optional<TCountdown> countdown_;
  TUniqueHandle worker_;
  std::shared_ptr<TPowerExecutor*> alive_ = std::make_shared<TPowerExecutor*>(this);
};

// The routine of a power command as the worker runs it: the shutdown privilege of
// the process's token, then ExitWindowsEx or SetSystemPowerState through the seam
// (EWX_POWEROFF 8, EWX_REBOOT 2, EWX_LOGOFF 0, each plus EWX_FORCE 4 when forced).
// False when the privilege or the call failed.
bool RunPowerCommand(TPowerCode code, bool force);

}  // namespace Actions
