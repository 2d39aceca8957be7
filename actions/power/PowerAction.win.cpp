#include "actions/power/PowerAction.h"

#include <memory>

#include "core/utils/SystemPower.h"
#include "displays/OnScreenDisplays.h"
#include "model/INamedTimers.h"
#include "model/Texts.h"
#include "vcl/Clock.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace Actions {

namespace {

const wchar_t* const TimerName = L"TimerOff";
const wchar_t* const PictureName = L"TimerOff";

bool EnableShutdownPrivilege() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return false;
  TUniqueHandle token(raw);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return false;
  if (!AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
  // Success is also what AdjustTokenPrivileges says when it could not enable it.
  return GetLastError() == ERROR_SUCCESS;
}

struct TWorkerOrder {
  TPowerCode code;
  bool force;
};

DWORD WINAPI PowerWorker(void* argument) {
  const std::unique_ptr<TWorkerOrder> order(static_cast<TWorkerOrder*>(argument));
  return RunPowerCommand(order->code, order->force) ? 1 : 0;
}

}  // namespace

bool RunPowerCommand(TPowerCode code, bool force) {
  if (!EnableShutdownPrivilege()) {
    Trace(L"power: the shutdown privilege could not be enabled");
    return false;
  }
  const std::uint32_t forced = force ? EWX_FORCE : 0;
  bool done = false;
  switch (code) {
    case TPowerCode::Off: done = SystemPower().EndSession(EWX_POWEROFF | forced); break;
    case TPowerCode::Reboot: done = SystemPower().EndSession(EWX_REBOOT | forced); break;
    case TPowerCode::Standby: done = SystemPower().SetPowerState(true, force); break;
    case TPowerCode::Hibernate: done = SystemPower().SetPowerState(false, force); break;
    case TPowerCode::LogOff: done = SystemPower().EndSession(EWX_LOGOFF | forced); break;
    default: return false;
  }
  if (!done) Trace(L"power: the system refused the command");
  return done;
}

// The named timers may go before the executor when the program closes: their
// callback finds the executor gone instead of this deleting from them.
TPowerExecutor::~TPowerExecutor() { alive_.reset(); }

std::wstring TPowerExecutor::text(const wchar_t* key, const wchar_t* defaultText) const {
  return world_.Texts ? world_.Texts->GetLngString(key, defaultText) : std::wstring(defaultText);
}

std::wstring TPowerExecutor::actionName(TPowerCode code) const {
  static const wchar_t* const names[] = {L"Power off", L"Reboot", L"Standby", L"Hibernate", L"Log off",
                                         L"Monitor off/on"};
  if (!CanAskOrWait(code)) return {};
  const int i = static_cast<int>(code);
  return text((L"FrameOff.FlatRadioButton" + std::to_wstring(i)).c_str(), names[i - 1]);
}

TCountdownWords TPowerExecutor::words() const {
  return {text(L"Str.Timer", L"Timer"),
          text(L"FrameOff.rb_use_timer_in", L"at"),
          text(L"FrameOff.rb_use_timer_after", L"in"),
          text(L"Str.StopTimer", L"Timer cancelled"),
          text(L"Str.TimerPressEsc", L"Press ESC to cancel"),
          text(L"Str.TimerEscShort", L"ESC cancel")};
}

TCountdownNow TPowerExecutor::now() const {
  return {world_.WallNow ? world_.WallNow() : Now(), ClockNowMs()};
}

bool TPowerExecutor::CountdownRunning() const { return countdown_ && world_.Timers.Timers_IsActive(TimerName); }

void TPowerExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode < static_cast<int>(TPowerCode::Off) || subCode > static_cast<int>(TPowerCode::ShutdownDialog)) return;
  const auto code = static_cast<TPowerCode>(subCode);
  if (world_.Monitor.MonitorIsOff()) {
    // The monitor key with the monitor off switches it on at once: a question would
    // stand on a screen that is kept dark. Any other key acts once it is on.
    if (code == TPowerCode::Monitor) {
      world_.Monitor.SwitchMonitorOn();
      return;
    }
    std::weak_ptr<TPowerExecutor*> alive = alive_;
    world_.Monitor.SwitchMonitorOn([alive, code, params = context.Params] {
      if (const auto self = alive.lock()) (*self)->act(code, params, nullptr);
    });
    return;
  }
  act(code, context.Params, &context);
}

void TPowerExecutor::act(TPowerCode code, const std::string& params, TActionContext* context) {
  const TPowerParams p = ReadPowerParams(params, FormatSettings());
  if (p.Confirm && CanAskOrWait(code)) {
    // One question at a time: its key again brings it back, where the user may answer.
    if (world_.Confirm.Pending()) return world_.Confirm.BringForward();
    static const struct {
      const wchar_t* key;
      const wchar_t* text;
    } questions[] = {{L"ConfOff", L"Power off the computer?"}, {L"ConfReboot", L"Reboot the computer?"},
                     {L"Suspend", L"Put the computer on standby?"}, {L"Hibernate", L"Hibernate the computer?"},
                     {L"LogOff", L"Log off?"}, {L"MonitorOff", L"Turn the monitor off?"}};
    const auto& q = questions[static_cast<int>(code) - 1];
    auto question = [texts = world_.Texts, q] {
      std::wstring text = texts ? texts->GetLngMessage(q.key) : std::wstring();
      return text.empty() ? std::wstring(q.text) : text;
    };
    world_.Confirm.Ask(question, [this, code, params] { Run(code, params, false); });
    return;
  }
  run(code, params, false, context);
}

void TPowerExecutor::Run(TPowerCode code, const std::string& params, bool now) { run(code, params, now, nullptr); }

void TPowerExecutor::run(TPowerCode code, const std::string& params, bool now, TActionContext* context) {
  const TPowerParams p = ReadPowerParams(params, FormatSettings());
  if (IsPowerCommand(code)) {
    if (!p.UseTimer || now) {
      if (CountdownRunning()) StopOffTimer();
      startWorker(code, p.Force);
    } else {
      timed(code, params, p, context);
    }
    return;
  }
  switch (code) {
    case TPowerCode::Monitor:
      if (!p.UseTimer || now || world_.Monitor.MonitorIsOff()) {
        if (world_.Monitor.MonitorIsOff())
          world_.Monitor.SwitchMonitorOn();
        else
          world_.Monitor.SwitchMonitorOff();
      } else {
        timed(code, params, p, context);
      }
      break;
    case TPowerCode::ScreenSaver: SystemPower().StartScreenSaver(); break;
    case TPowerCode::ShutdownDialog:
      // The shell shows its shut-down dialog when its desktop window is asked to close.
      // Posted: a shell that hangs must not hang the keys.
      if (HWND shell = FindWindowW(L"Progman", L"Program Manager")) PostMessageW(shell, WM_CLOSE, 0, 0);
      break;
    default: break;
  }
}

void TPowerExecutor::timed(TPowerCode code, const std::string& params, const TPowerParams& p,
                           TActionContext* context) {
  const bool running = CountdownRunning();
  const bool needsTime = !running || p.Again == TTimerAgain::Extend || p.Again == TTimerAgain::Restart;
  if (needsTime && !p.TimeSeconds) {
    tell(text(L"Str.TimerTimeUnreadable", L"The timer's time cannot be read:") + L" \"" +
             std::wstring(p.TimeText.begin(), p.TimeText.end()) + L"\"",
         context);
    return;
  }
  const std::wstring name = actionName(code);
  if (!running) {
    countdown_.emplace(words(), FormatSettings());
    show(countdown_->Start(code, params, p, name, now()));
    std::weak_ptr<TPowerExecutor*> alive = alive_;
    if (!world_.Timers.Timers_Add(TimerName, 1000, [alive] {
          if (const auto self = alive.lock()) (*self)->tick();
        })) {
      Trace(L"power: no free timer for the countdown");
      StopOffTimer();
    }
    return;
  }
  const TCountdown::TRepeatResult r = countdown_->Repeat(code, params, p, name, now());
  switch (r.What) {
    case TCountdown::TRepeat::Show: show(r.Show); break;
    case TCountdown::TRepeat::ActNow:
      StopOffTimer();
      run(code, params, true, context);
      break;
    case TCountdown::TRepeat::Cancel:
      StopOffTimer();
      show(r.Show);
      break;
    case TCountdown::TRepeat::Nothing: break;
  }
}

void TPowerExecutor::tick() {
  if (!countdown_) return;
  const TCountdown::TTick t = countdown_->Tick(ClockNowMs());
  if (t.Fire) {
    const TPowerCode code = countdown_->Code();
    const std::string params = countdown_->Params();
    StopOffTimer();
    run(code, params, true, nullptr);
    return;
  }
  if (t.Show) show(*t.Show);
}

void TPowerExecutor::StopOffTimer() {
  world_.Timers.Timers_Del(TimerName);
  OnScreenDisplays().CloseInfo();
  if (countdown_) countdown_->ClearLastMinute();
}

void TPowerExecutor::show(const TCountdownShow& s) {
  OnScreenDisplays().ShowInfo(s.Text, s.Big, countdown_ && countdown_->BigFont(), PictureName, s.Blink ? 1 : 0,
                              s.TimeMs);
}

void TPowerExecutor::tell(const std::wstring& message, TActionContext* context) {
  if (context)
    context->Notice = message;
  else
    OnScreenDisplays().ShowText(2, message);
}

void TPowerExecutor::startWorker(TPowerCode code, bool force) {
  worker_.reset();
  auto order = std::make_unique<TWorkerOrder>(TWorkerOrder{code, force});
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, PowerWorker, order.get(), 0, &id);
  if (!thread) {
    Trace(L"power: the worker thread could not start");
    return;
  }
  order.release();  // the worker owns it now
  worker_.reset(thread);
}

}  // namespace Actions
