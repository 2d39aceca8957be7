// The power executor under wine with every machine call recorded: the flags of each
// power command from its worker thread (the token calls are real), the monitor off
// and on around another power key, the question first, and the countdown on a manual
// clock with its displays, firing once, ended by a second press (act now or cancel).
// Esc in its last minute reaches it through the key engine, so that is tested with
// the main window that owns both: core/mainwindow/tests/main_window.win.cpp.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "actions/power/PowerAction.h"
#include "core/program/NamedTimers.h"
#include "core/utils/SystemPower.h"
#include "displays/OnScreenDisplays.h"
#include "testing/PumpApplication.h"
#include "vcl/Clock.h"
#include "vcl/Win.h"

using namespace Actions;

using namespace std::chrono_literals;

namespace {

// One log for the machine, the monitor switch and the displays, so order shows.
struct TLog {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> calls;
  void add(std::string call) {
    {
      std::lock_guard g(lock);
      calls.push_back(std::move(call));
    }
    changed.notify_all();
  }
  std::vector<std::string> take() {
    std::lock_guard g(lock);
    return std::exchange(calls, {});
  }
  // Until some call holds text, for what comes from the worker thread.
  bool waitFor(const std::string& text) {
    std::unique_lock g(lock);
    return changed.wait_for(g, 20s, [&] {
      for (const auto& c : calls)
        if (c.find(text) != std::string::npos) return true;
      return false;
    });
  }
};

struct TRecordingPower final : ISystemPower {
  TLog& log;
  explicit TRecordingPower(TLog& l) : log(l) {}
  void MonitorPower(std::uintptr_t, int state) override { log.add("monitor " + std::to_string(state)); }
  void SetExecutionState(std::uint32_t flags) override { log.add("state " + std::to_string(flags)); }
  bool EndSession(std::uint32_t flags) override {
    log.add("exit " + std::to_string(flags));
    return true;
  }
  bool SetPowerState(bool suspend, bool force) override {
    log.add(std::string(suspend ? "suspend" : "hibernate") + (force ? " forced" : ""));
    return true;
  }
  void StartScreenSaver() override { log.add("screensaver"); }
  void DisableMouse(bool disable) override { log.add(disable ? "mouse off" : "mouse on"); }
  void LockWorkstation() override { log.add("lock"); }
  bool EmptyRecycleBin() override {
    log.add("recycle bin");
    return true;
  }
};

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += c == L'\r' ? '|' : c == L'\n' ? '/' : static_cast<char>(c);
  return s;
}

struct TRecordingDisplays final : IOnScreenDisplays {
  TLog& log;
  explicit TRecordingDisplays(TLog& l) : log(l) {}
  void ShowText(std::uint8_t kind, const std::wstring& text, int) override {
    log.add("text " + std::to_string(kind) + " " + Narrow(text));
  }
  void ShowVolume(int) override {}
  void ShowMute(std::uint8_t) override {}
  void ShowInfo(const std::wstring& text, const std::wstring& big, bool bigFont, const std::wstring& pict,
                std::uint8_t flag, std::int32_t ms) override {
    log.add("info " + Narrow(text) + " [" + Narrow(big) + "] " + std::to_string(ms) + (flag ? " blink" : "") +
            (bigFont ? " big" : "") + " " + Narrow(pict));
  }
  void CloseInfo() override { log.add("close info"); }
  void ShowPopup(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&, std::uint8_t,
                 std::uint8_t) override {}
  void ShowPopupTrack(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                      std::uint8_t) override {}
  void ShowPopupVolume(std::uint8_t, std::int32_t) override {}
};

struct TFakeMonitor final : IMonitorSwitch {
  TLog& log;
  bool off = false;
  explicit TFakeMonitor(TLog& l) : log(l) {}
  bool MonitorIsOff() const override { return off; }
  void SwitchMonitorOff() override {
    off = true;
    log.add("monitor switch off");
  }
  void SwitchMonitorOn(std::function<void()> then) override {
    off = false;
    log.add("monitor switch on");
    if (then) then();
  }
};

struct TFakeConfirm final : IPowerConfirm {
  TLog& log;
  bool pending = false;
  std::function<void()> ok;
  explicit TFakeConfirm(TLog& l) : log(l) {}
  bool Pending() const override { return pending; }
  void Ask(std::function<std::wstring()> question, std::function<void()> onOk) override {
    pending = true;
    ok = std::move(onOk);
    log.add("ask " + Narrow(question()));
  }
  void BringForward() override { log.add("bring forward"); }
  void answerOk() {
    pending = false;
    auto run = std::move(ok);
    run();
  }
};

const char* const Timed10 = "use_timer:1;use_timer|timer_moment:0;timer_moment|timer_time:00:10:00;timer_time|";

struct PowerAction : ::testing::Test {
  TLog log;
  TRecordingPower power{log};
  TRecordingDisplays displays{log};
  TFakeMonitor monitor{log};
  TFakeConfirm confirm{log};
  TNamedTimers timers{nullptr};
  TManualClock clock{50'000'000};
  TClockOverride useClock{clock};
  TPowerExecutor executor{{monitor, timers, nullptr, confirm,
                           [] { return EncodeDate(2026, 12, 11) + EncodeTime(12, 0, 0, 0); }}};

  void SetUp() override {
    SetSystemPower(&power);
    SetOnScreenDisplays(&displays);
  }
  void TearDown() override {
    executor.StopOffTimer();
    // A worker may still be on its way through the recorder.
    if (executor.Worker()) WaitForSingleObject(executor.Worker(), 20'000);
    SetOnScreenDisplays(nullptr);
    SetSystemPower(nullptr);
  }
  void press(int code, const std::string& params) {
    TActionContext context{params, {}};
    executor.Execute(code - 60, 0, context);
    if (!context.Notice.empty()) log.add("notice " + Narrow(context.Notice));
  }
  // Every worker that was started has run.
  void waitWorker() {
    ASSERT_NE(executor.Worker(), nullptr);
    ASSERT_EQ(WaitForSingleObject(executor.Worker(), 20'000), WAIT_OBJECT_0);
    DWORD result = 0;
    GetExitCodeThread(executor.Worker(), &result);
    EXPECT_EQ(result, 1u) << "the token calls and the recorded command succeeded";
  }
  void advance(std::uint64_t ms) {
    clock.Advance(ms);
    ASSERT_TRUE(PumpDueTimers());
  }
};

TEST_F(PowerAction, EachPowerCommandRunsOnItsWorkerWithItsFlags) {
  const struct {
    int code;
    const char* params;
    std::string call;
  } cases[] = {
      {61, "forceoff:1;forceoff|", "exit 12"}, {61, "", "exit 8"},
      {62, "1", "exit 6"},                     {62, "forceoff:0;forceoff|", "exit 2"},
      {65, "forceoff:1;forceoff|", "exit 4"},  {65, "0", "exit 0"},
      {63, "forceoff:1;forceoff|", "suspend forced"}, {63, "", "suspend"},
      {64, "1", "hibernate forced"},           {64, "", "hibernate"},
  };
  for (const auto& c : cases) {
    press(c.code, c.params);
    waitWorker();
    EXPECT_EQ(log.take(), std::vector<std::string>{c.call}) << c.code << " " << c.params;
  }
  press(67, "showconf:1;showconf|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"screensaver"}) << "the screen saver never asks";
}

TEST_F(PowerAction, TheMonitorGoesOnBeforeAnyOtherPowerKeyAndWithoutAQuestion) {
  press(66, "");
  EXPECT_EQ(log.take(), std::vector<std::string>{"monitor switch off"});
  press(61, "");
  waitWorker();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"monitor switch on", "exit 8"}));

  // Asked first when on; with the monitor off it comes back at once, no question.
  press(66, "showconf:1;showconf|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"ask Turn the monitor off?"});
  confirm.answerOk();
  EXPECT_EQ(log.take(), std::vector<std::string>{"monitor switch off"});
  press(66, "showconf:1;showconf|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"monitor switch on"});
  ASSERT_FALSE(monitor.off);
  confirm.pending = true;  // a question still waits elsewhere
  monitor.off = true;
  press(66, "showconf:1;showconf|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"monitor switch on"});
  confirm.pending = false;
}

TEST_F(PowerAction, AQuestionComesFirstAndOnlyOnce) {
  press(62, "showconf:1;showconf|forceoff:1;forceoff|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"ask Reboot the computer?"});
  press(61, "showconf:1;showconf|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"bring forward"})
      << "a second key brings the waiting question back, and asks nothing new";
  confirm.answerOk();
  waitWorker();
  EXPECT_EQ(log.take(), std::vector<std::string>{"exit 6"}) << "the asked key's own parameters";
}

TEST_F(PowerAction, TheCountdownFiresOnceAtItsTargetAfterALateTick) {
  press(61, Timed10);
  EXPECT_EQ(log.take(), std::vector<std::string>{
                            "info Timer: Power off|/in 00:10:00|/ (at 12:10:00 PM) [12:10:00 PM] 4000 TimerOff"});
  advance(1000);
  EXPECT_TRUE(log.take().empty());
  advance(539'000);  // sixty seconds left: no last minute yet
  EXPECT_TRUE(log.take().empty());
  EXPECT_FALSE(executor.CountdownLastMinute());
  advance(1000);
  EXPECT_EQ(log.take(), std::vector<std::string>{
                            "info Timer: Power off|/in 59|/Press ESC to cancel [00:59 ESC cancel] 60000 blink TimerOff"});
  EXPECT_TRUE(executor.CountdownLastMinute());
  log.take();
  // The machine slept through the target: the next tick comes 3 s past it.
  clock.Advance(62'000);
  ASSERT_TRUE(PumpDueTimers());
  waitWorker();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"close info", "exit 8"}));
  EXPECT_FALSE(executor.CountdownRunning());
  EXPECT_FALSE(executor.CountdownLastMinute());
  advance(1000);
  EXPECT_TRUE(log.take().empty()) << "fired once";
}

TEST_F(PowerAction, ASecondPressRunsWhatItAnnounces) {
  press(61, Timed10);
  log.take();
  press(62, "use_timer:1;use_timer|timer_time:00:00:05;timer_time|timer_again_doact:2;timer_again_doact|");
  EXPECT_EQ(log.take(), std::vector<std::string>{
                            "info Timer: Reboot|/in 00:00:05|/ (at 12:00:05 PM) [00:00:05] 4000 TimerOff"});
  advance(5000);
  waitWorker();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"close info", "exit 2"})) << "the reboot that was announced";
}

TEST_F(PowerAction, ActNowAndCancelEndTheCountdownWholly) {
  press(61, "use_timer:1;use_timer|timer_moment:0;timer_moment|timer_time:00:00:30;timer_time|");
  advance(1000);
  ASSERT_TRUE(executor.CountdownLastMinute());
  log.take();
  press(65, std::string(Timed10) + "timer_again_doact:4;timer_again_doact|");
  EXPECT_EQ(log.take(), (std::vector<std::string>{"close info", "info Timer: Log off|/Timer cancelled [---] 4000 TimerOff"}));
  EXPECT_FALSE(executor.CountdownLastMinute());
  EXPECT_FALSE(executor.CountdownRunning());

  press(61, Timed10);
  log.take();
  press(65, std::string(Timed10) + "timer_again_doact:3;timer_again_doact|forceoff:1;forceoff|");
  waitWorker();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"close info", "exit 4"}));
  EXPECT_FALSE(executor.CountdownRunning());

  // A key without a timer replaces the countdown by its own command.
  press(61, Timed10);
  log.take();
  press(62, "");
  waitWorker();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"close info", "exit 2"}));
  EXPECT_FALSE(executor.CountdownRunning());
}

TEST_F(PowerAction, AnUnreadableTimeRunsNothingAndSaysSo) {
  press(61, "use_timer:1;use_timer|timer_time:soon;timer_time|");
  EXPECT_EQ(log.take(), std::vector<std::string>{"notice The timer's time cannot be read: \"soon\""});
  EXPECT_FALSE(executor.CountdownRunning());
  EXPECT_EQ(executor.Worker(), nullptr);
}

TEST_F(PowerAction, TheShellsShutDownDialogIsAskedByClosingItsWindow) {
  // A stand-in for the shell's desktop window, which wine's explorer does not make.
  static UINT closes = 0;
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CLOSE) {
      ++closes;
      return 0;
    }
    return DefWindowProcW(h, m, w, l);
  };
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"Progman";
  RegisterClassW(&wc);
  HWND shell = CreateWindowW(L"Progman", L"Program Manager", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(shell, nullptr);
  press(68, "showconf:1;showconf|");
  EXPECT_TRUE(PumpUntil([] { return closes == 1; }, 10s));
  EXPECT_TRUE(log.take().empty()) << "no question, no machine call";
  DestroyWindow(shell);
}

}  // namespace
