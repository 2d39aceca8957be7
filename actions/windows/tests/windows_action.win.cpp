// The windows executor against real windows of another program (action_target):
// the state each code leaves them in, the named search with masks, the tray, and
// that a hung program costs no more than the limit.
// ctest-lock: desktop_input
// ctest-serial (the order of its windows, which a window another test shows may change)
#include <gtest/gtest.h>

#include "actions/TargetWindow.h"
#include "actions/windows/WindowsAction.h"
#include "actions/tests/ActionTarget.h"
#include "services/TrayNotify.h"
#include "services/WindowToTray.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

#include <chrono>
#include <string>
#include <vector>

using namespace Actions;

namespace {

using namespace std::chrono_literals;
using qorn::testing::TActionTarget;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;

struct TRecordingShell : IWindowShell {
  std::vector<std::string> calls;
  void Arrange(TArrangement how) override { calls.push_back("arrange " + std::to_string(static_cast<int>(how))); }
  void MinimizeAll() override { calls.push_back("minimize all"); }
  void UndoMinimizeAll() override { calls.push_back("undo minimize all"); }
};

struct TRecordingNotifier : TTrayNotifier {
  bool Notify(DWORD message, const NOTIFYICONDATAW&) override {
    messages.push_back(message);
    return true;
  }
  int Count(DWORD message) const {
    int n = 0;
    for (DWORD m : messages) n += m == message;
    return n;
  }
  std::vector<DWORD> messages;
};

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }
std::string Target(const std::string& cls, const std::string& title) {
  return Tagged("target_wnd_class", cls) + Tagged("target_wnd_title", title);
}

struct WindowsAction : ::testing::Test {
  TempDir dir{"windows-action"};
  TRecordingNotifier icons;
  TTrayNotifier* previousIcons = SetTrayNotifier(&icons);
  TRecordingShell shell;
  std::unique_ptr<TWindowTrayer> trayer = std::make_unique<TWindowTrayer>();
  TWindowsExecutor executor{shell, *trayer};

  ~WindowsAction() override {
    trayer.reset();
    SetTrayNotifier(previousIcons);
  }

  void Run(TWindowsCode code, const std::string& params) {
    TActionContext context{params, {}};
    executor.Execute(static_cast<int>(code), 0, context);
  }
  static bool ExStyle(HWND w, LONG_PTR style) { return (GetWindowLongPtrW(w, GWL_EXSTYLE) & style) != 0; }
  static int Alpha(HWND w) {
    BYTE alpha = 0;
    DWORD flags = 0;
    return GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
  }
};

TEST_F(WindowsAction, MinMaxLeavesEachStateAsTheVariantSays) {
  TActionTarget target(dir / "log.txt", {{L"QornMinMax", L"MinMax target"}});
  ASSERT_TRUE(target.Started());
  HWND w = target.Window();
  enum State { Normal, Zoomed, Iconic };
  const auto stateOf = [&] { return IsIconic(w) ? Iconic : IsZoomed(w) ? Zoomed : Normal; };
  struct Case {
    int variant;
    State from, to;
  } cases[] = {
      {0, Normal, Zoomed}, {0, Iconic, Zoomed},  {1, Normal, Iconic}, {1, Zoomed, Iconic},
      {2, Zoomed, Iconic}, {2, Normal, Zoomed},  {2, Iconic, Zoomed}, {3, Iconic, Zoomed},
      {3, Normal, Iconic}, {3, Zoomed, Iconic},  {4, Zoomed, Normal}, {4, Normal, Zoomed},
      {5, Iconic, Normal}, {5, Normal, Iconic},  {5, Zoomed, Iconic},
  };
  for (const auto& c : cases) {
    // Asked again until it holds: the window's program makes the change in its own time.
    ASSERT_TRUE(WaitFor(
        [&] {
          if (stateOf() == c.from) return true;
          if (stateOf() != Normal) ShowWindow(w, SW_RESTORE);
          if (c.from != Normal) ShowWindow(w, c.from == Zoomed ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE);
          return stateOf() == c.from;
        },
        5s))
        << c.variant << " from " << c.from << " stays " << stateOf();
    Run(TWindowsCode::MinMax, Tagged("actex", std::to_string(c.variant)) + Target("QornMinMax", "MinMax target"));
    EXPECT_TRUE(WaitFor([&] { return stateOf() == c.to; }, 5s))
        << "variant " << c.variant << " from " << c.from << " left " << stateOf() << ", not " << c.to;
  }
  // An unknown variant sends nothing.
  const std::size_t before = target.LinesWith("WM_SYSCOMMAND").size();
  Run(TWindowsCode::MinMax, Tagged("actex", "9") + Target("QornMinMax", "MinMax target"));
  ASSERT_TRUE(target.WaitUntilPostedHandled());
  EXPECT_EQ(target.LinesWith("WM_SYSCOMMAND").size(), before);
}

// A named window that is not there is never stood in for, by the window in front
// (the target's own here) or by "no window" handed to the system: every code and
// variant that acts on a window leaves both windows as they were.
TEST_F(WindowsAction, NoTargetFoundDoesNothingForEveryCode) {
  TActionTarget target(dir / "log.txt", {{L"QornNoTarget", L"No target lower"}, {L"QornNoTarget", L"No target upper"}});
  ASSERT_TRUE(target.Started());
  HWND lower = target.Window(0), upper = target.Window(1);
  const auto above = [](HWND a, HWND b) {
    for (HWND w = GetWindow(b, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
      if (w == a) return true;
    return false;
  };
  const auto state = [&] {
    std::string text;
    for (HWND w : {lower, upper}) {
      text += "visible=" + std::to_string(IsWindowVisible(w) != 0) + " iconic=" + std::to_string(IsIconic(w) != 0) +
              " zoomed=" + std::to_string(IsZoomed(w) != 0) + " enabled=" + std::to_string(IsWindowEnabled(w) != 0) +
              " topmost=" + std::to_string(ExStyle(w, WS_EX_TOPMOST)) +
              " layered=" + std::to_string(ExStyle(w, WS_EX_LAYERED)) + "; ";
    }
    for (const char* message : {"WM_SYSCOMMAND", "WM_CLOSE", "WM_ENABLE"})
      text += std::string(message) + "=" + std::to_string(target.LinesWith(message).size()) + " ";
    return text + "upper above lower=" + std::to_string(above(upper, lower)) +
           " running=" + std::to_string(target.process().running()) + " icons=" + std::to_string(icons.messages.size());
  };
  const struct {
    TWindowsCode code;
    std::vector<int> variants;
  } cases[] = {
      {TWindowsCode::Tray, {0, 1}},
      {TWindowsCode::MinMax, {0, 1, 2, 3, 4, 5}},
      {TWindowsCode::Close, {0}},
      {TWindowsCode::ToBottom, {0}},
      {TWindowsCode::Lock, {0}},
      {TWindowsCode::OnTop, {0, 1}},
      {TWindowsCode::Transparency, {0, 1}},
  };
  std::size_t markers = 0;
  for (const auto& c : cases) {
    for (const int variant : c.variants) {
      for (const std::string& absent : {Target("QornNoTarget", "Another title"), Target("", "No target x*")}) {
        ASSERT_TRUE(target.BringToFront(1, upper));
        // The system may order the windows a moment after the activation: the state
        // compared with is the settled one.
        ASSERT_TRUE(WaitFor([&] { return above(upper, lower); }, 10s)) << state();
        const std::string before = state();
        Run(c.code, Tagged("actex", std::to_string(variant)) + absent);
        // A marker posted after whatever the action posted: once both windows logged
        // it, they have taken everything before it.
        for (HWND w : {lower, upper}) PostMessageW(w, WM_COMMAND, 0x7000 + markers, 0);
        markers += 2;
        ASSERT_TRUE(target.WaitForLines("WM_COMMAND", markers, 10s));
        EXPECT_EQ(state(), before) << "code " << static_cast<int>(c.code) << " variant " << variant << " for "
                                   << absent;
      }
    }
  }
}

TEST_F(WindowsAction, CloseEndsTheNamedProgram) {
  TActionTarget target(dir / "log.txt", {{L"QornCloseMe", L"Close target"}});
  ASSERT_TRUE(target.Started());
  Run(TWindowsCode::Close, Target("QornCloseMe", "Close target"));
  EXPECT_EQ(target.process().wait(10s), 0);
  EXPECT_EQ(target.LinesWith("WM_SYSCOMMAND"), std::vector<std::string>{"Close target WM_SYSCOMMAND 0xF060 0x00000000"});
}

TEST_F(WindowsAction, TheMaskSearchTakesTheFirstWindowWhoseTitleMatches) {
  TActionTarget target(dir / "log.txt", {{L"QornMask", L"Other window"},
                                          {L"QornMask", L"abcdef first"},
                                          {L"QornMaskToo", L"ABCD elsewhere"},
                                          {L"QornMask", L"xbcd last"}});
  ASSERT_TRUE(target.Started());
  HWND other = target.Window(0), first = target.Window(1), elsewhere = target.Window(2), last = target.Window(3);
  struct Case {
    std::wstring cls, title;
    std::vector<HWND> allowed;  // the enumeration order is the system's Z order
  } cases[] = {
      {L"QornMask", L"Abcd*", {first}},
      {L"QornMask", L"?bcd*", {first, last}},
      {L"QornMask", L"[x]bcd*", {last}},
      {L"QornMask", L"*window", {other}},
      {L"QornMask", L"ABCD*", {first}},           // the other class's window is not looked at
      {L"", L"ABCD else*", {elsewhere}},          // no class: every class
      {L"QornMaskToo", L"", {elsewhere}},         // the class alone
      {L"", L"Other window", {other}},            // the title alone, no mask
      {L"QornMask", L"zzz*", {nullptr}},
      {L"QornMask", L"[ab*", {nullptr}},          // an unclosed set matches nothing
      {L"QornMask", L"Other", {nullptr}},         // a plain title is the whole title
  };
  for (const auto& c : cases) {
    const HWND found = FindTargetWindow(c.cls, c.title);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), found), c.allowed.end())
        << std::string(c.cls.begin(), c.cls.end()) << " / " << std::string(c.title.begin(), c.title.end());
  }
  EXPECT_EQ(FindTargetWindow(L"", L""), GetForegroundWindow());
}

TEST_F(WindowsAction, ZOrderTopmostAndLock) {
  TActionTarget target(dir / "log.txt", {{L"QornZ", L"Z lower"}, {L"QornZ", L"Z upper"}});
  ASSERT_TRUE(target.Started());
  HWND lower = target.Window(0), upper = target.Window(1);
  const std::string upperTarget = Target("QornZ", "Z upper");
  const auto below = [](HWND a, HWND b) {  // a comes after b in the Z order
    for (HWND w = GetWindow(b, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w == a) return true;
    return false;
  };
  Run(TWindowsCode::OnTop, Tagged("actex", "1") + upperTarget);
  EXPECT_TRUE(WaitFor([&] { return ExStyle(upper, WS_EX_TOPMOST); }, 5s));
  Run(TWindowsCode::OnTop, Tagged("actex", "0") + upperTarget);  // topmost: toggled to the bottom
  EXPECT_TRUE(WaitFor([&] { return !ExStyle(upper, WS_EX_TOPMOST) && below(upper, lower); }, 5s));
  Run(TWindowsCode::OnTop, Tagged("actex", "0") + upperTarget);  // not topmost: on top again
  EXPECT_TRUE(WaitFor([&] { return ExStyle(upper, WS_EX_TOPMOST); }, 5s));
  Run(TWindowsCode::OnTop, Tagged("actex", "2") + upperTarget);
  EXPECT_TRUE(WaitFor([&] { return !ExStyle(upper, WS_EX_TOPMOST); }, 5s));

  // The upper window is at the bottom now: the lower one goes below it.
  ASSERT_TRUE(WaitFor([&] { return below(upper, lower); }, 5s));
  Run(TWindowsCode::ToBottom, Target("QornZ", "Z lower"));
  EXPECT_TRUE(WaitFor([&] { return below(lower, upper); }, 5s));
  Run(TWindowsCode::OnTop, Tagged("actex", "1") + Target("QornZ", "Z lower"));
  EXPECT_TRUE(WaitFor([&] { return below(upper, lower) && ExStyle(lower, WS_EX_TOPMOST); }, 5s));

  Run(TWindowsCode::Lock, upperTarget);
  EXPECT_FALSE(IsWindowEnabled(upper));
  EXPECT_TRUE(IsWindowEnabled(lower));
  Run(TWindowsCode::Lock, upperTarget);
  EXPECT_TRUE(IsWindowEnabled(upper));
}

TEST_F(WindowsAction, TransparencyStepsAndToggles) {
  TActionTarget target(dir / "log.txt", {{L"QornFade", L"Fade target"}});
  ASSERT_TRUE(target.Started());
  HWND w = target.Window();
  const std::string named = Target("QornFade", "Fade target");
  Run(TWindowsCode::Transparency, Tagged("actex", "2") + named);  // less transparent: not layered, nothing
  EXPECT_FALSE(ExStyle(w, WS_EX_LAYERED));
  Run(TWindowsCode::Transparency, Tagged("actex", "1") + named);
  EXPECT_TRUE(ExStyle(w, WS_EX_LAYERED));
  EXPECT_EQ(Alpha(w), 51);
  Run(TWindowsCode::Transparency, Tagged("actex", "1") + named);
  EXPECT_EQ(Alpha(w), TransparencyFloor) << "faded past the floor";
  Run(TWindowsCode::Transparency, Tagged("actex", "2") + Tagged("opacueval", "100") + named);
  EXPECT_EQ(Alpha(w), TransparencyFloor + 100);
  Run(TWindowsCode::Transparency, Tagged("actex", "2") + named);
  EXPECT_EQ(Alpha(w), 255);
  Run(TWindowsCode::Transparency, Tagged("actex", "0") + named);
  EXPECT_FALSE(ExStyle(w, WS_EX_LAYERED));
  Run(TWindowsCode::Transparency, Tagged("actex", "0") + Tagged("opacueval", "128") + named);
  EXPECT_TRUE(ExStyle(w, WS_EX_LAYERED));
  EXPECT_EQ(Alpha(w), 128);
}

TEST_F(WindowsAction, TrayHidesAndVariantOneBringsBackTheWindowItHid) {
  // Two programs: the tray hides every window of the hidden one's thread.
  TActionTarget one(dir / "one.txt", {{L"QornTray", L"Tray first"}});
  TActionTarget two(dir / "two.txt", {{L"QornTray", L"Tray second"}});
  ASSERT_TRUE(one.Started() && two.Started());
  HWND first = one.Window(), second = two.Window();

  ASSERT_TRUE(one.BringToFront(0, first));
  Run(TWindowsCode::Tray, Tagged("actex", "1"));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(first); }, 5s));
  EXPECT_EQ(icons.Count(NIM_ADD), 1);
  EXPECT_EQ(executor.Remembered(), first);
  // Another window comes to the front: the next press restores the first one.
  ASSERT_TRUE(two.BringToFront(0, second));
  Run(TWindowsCode::Tray, Tagged("actex", "1"));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(first); }, 5s));
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_EQ(icons.Count(NIM_DELETE), 1);
  EXPECT_EQ(executor.Remembered(), nullptr);

  // Hidden, then shown again another way: the remembered window is forgotten and
  // the press hides the window in front instead.
  ASSERT_TRUE(one.BringToFront(0, first));
  Run(TWindowsCode::Tray, Tagged("actex", "1"));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(first); }, 5s));
  trayer->Remove(first);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(first); }, 5s));
  // The restore activates the window from its own thread, later than the show: let it
  // take the front first, or it takes the front back from the second one.
  ASSERT_TRUE(one.BringToFront(0, first));
  ASSERT_TRUE(two.BringToFront(0, second));
  Run(TWindowsCode::Tray, Tagged("actex", "1"));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(second); }, 5s));
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(executor.Remembered(), second);

  // A named window: variant 1 toggles it, variant 0 hides.
  Run(TWindowsCode::Tray, Tagged("actex", "1") + Target("QornTray", "Tray second"));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(second); }, 5s));
  Run(TWindowsCode::Tray, Tagged("actex", "0") + Target("QornTray", "Tray first"));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(first); }, 5s));
  EXPECT_TRUE(trayer->IsTrayed(first));
}

TEST_F(WindowsAction, TheTaskbarIsNeverHidden) {
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  ASSERT_NE(taskbar, nullptr) << "wine's desktop has its hidden taskbar";
  const bool visible = IsWindowVisible(taskbar);
  for (const char* variant : {"0", "1"}) Run(TWindowsCode::Tray, Tagged("actex", variant) + Target("Shell_TrayWnd", ""));
  EXPECT_TRUE(icons.messages.empty());
  EXPECT_FALSE(trayer->IsTrayed(taskbar));
  EXPECT_EQ(IsWindowVisible(taskbar) != 0, visible);
}

TEST_F(WindowsAction, AHungProgramCostsAtMostTheLimit) {
  TActionTarget target(dir / "log.txt", {{L"QornHung", L"Hung target"}}, L"--hang");
  ASSERT_TRUE(target.Started());
  ASSERT_FALSE(WindowResponds(target.Window()));
  const std::string named = Target("QornHung", "Hung target");
  const auto start = std::chrono::steady_clock::now();
  for (const auto code : {TWindowsCode::MinMax, TWindowsCode::Close, TWindowsCode::ToBottom, TWindowsCode::Lock,
                          TWindowsCode::OnTop, TWindowsCode::Transparency, TWindowsCode::Tray})
    Run(code, named);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // Two calls wait for an answer (lock, transparency), each at most the limit.
  EXPECT_LT(took.count(), 2 * HungWindowLimitMs + 1500) << took.count() << " ms";
  EXPECT_TRUE(target.process().running());
}

TEST_F(WindowsAction, TheShellArrangesAndMinimizesAllInTurn) {
  Run(TWindowsCode::MinimizeAll, "");
  Run(TWindowsCode::MinimizeAll, "");
  Run(TWindowsCode::MinimizeAll, "");
  for (int v : {0, 1, 2, 3}) Run(TWindowsCode::Arrange, Tagged("actex", std::to_string(v)));
  const std::vector<std::string> want = {"minimize all", "undo minimize all",
                                         "minimize all", "arrange 0", "arrange 1", "arrange 2"};
  EXPECT_EQ(shell.calls, want);
  // The real shell object: wine answers E_NOTIMPL; nothing may fail.
  for (const auto how : {TArrangement::TileVertically, TArrangement::TileHorizontally, TArrangement::Cascade})
    SystemWindowShell().Arrange(how);
  SystemWindowShell().MinimizeAll();
  SystemWindowShell().UndoMinimizeAll();
}

}  // namespace
