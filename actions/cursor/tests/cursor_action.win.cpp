// The cursor executor: a held key's growing step on the program's clock, through
// the recording input; then for real, the cursor moved by exactly the steps, and
// clicks and double clicks of each button arriving at another program's window.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/cursor/CursorAction.h"
#include "actions/SyntheticInput.h"
#include "actions/tests/ActionTarget.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qorn::testing::TActionTarget;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

void Press(TCursorExecutor& executor, TCursorCode code, const std::string& params) {
  TActionContext context{params, {}};
  executor.Execute(static_cast<int>(code), 0, context);
}

TEST(CursorAction, AHeldKeyMovesFasterOnTheProgramsClock) {
  TManualClock clock;
  TClockOverride use(clock);
  TRecordingInput input;
  TCursorExecutor executor;
  const std::string right = Tagged("side", "r") + Tagged("cursor_acceleration", "1");
  const std::string left = Tagged("side", "l") + Tagged("cursor_acceleration", "1");
  const std::string plainDown = Tagged("side", "d") + Tagged("cursor_acceleration", "0");
  const struct {
    std::uint64_t after;  // ms since the press before
    const std::string* params;
    int dx, dy;
  } presses[] = {
      {0, &right, 1, 0},      {30, &right, 1, 0},  {30, &right, 1, 0}, {30, &right, 1, 0}, {30, &right, 1, 0},
      {30, &right, 1, 0},     {30, &right, 1, 0},  {30, &right, 1, 0}, {30, &right, 1, 0}, {30, &right, 1, 0},
      {30, &right, 2, 0},     {100, &right, 2, 0},  // still held: 100 ms is no pause
      {101, &right, 1, 0},                          // a pause starts again
      {30, &left, -1, 0},                           // as does another side
      {30, &plainDown, 0, 1},
  };
  for (const auto& p : presses) {
    clock.Advance(p.after);
    input.Sent.clear();
    Press(executor, TCursorCode::Move, *p.params);
    EXPECT_EQ(input.Sent, std::vector<TInputEvent>{TInputEvent::Mouse(MOUSEEVENTF_MOVE, p.dx, p.dy)})
        << "at " << clock.NowMs();
  }
  input.Sent.clear();
  input.Calls = 0;
  Press(executor, TCursorCode::Move, Tagged("side", "up"));
  Press(executor, TCursorCode::Click, Tagged("click", "nine"));
  Press(executor, TCursorCode::Click, "");
  Press(executor, TCursorCode::DoubleClick, Tagged("dblclick", "3"));
  EXPECT_TRUE(input.Sent.empty());
  EXPECT_EQ(input.Calls, 0) << "nothing to send is not sent";
}

class CursorForReal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.Started());
    ASSERT_TRUE(target.BringToFront(0, target.Window()));
    RECT r{};
    GetClientRect(target.Window(), &r);
    POINT middle{r.right / 2, r.bottom / 2};
    ClientToScreen(target.Window(), &middle);
    ASSERT_TRUE(SetCursorPos(middle.x, middle.y));
    at = middle;
  }
  // The button messages the window logged, without the names.
  std::vector<std::string> Buttons() const {
    std::vector<std::string> out;
    for (const auto& l : target.Lines())
      if (l.find("BUTTON") != std::string::npos) out.push_back(l.substr(l.find("WM_")));
    return out;
  }

  TempDir dir{"cursor"};
  TActionTarget target{dir / "log.txt", {{L"QornCursorTarget", L"Cursor target"}}};
  TCursorExecutor executor;
  POINT at{};
};

// Where the cursor is once it has stayed there for a few reads: wine moves the
// cursor from where the display last put it, and a move sent before the display
// caught up with the one before would be lost.
POINT SettledCursor(POINT expected) {
  POINT now{};
  int same = 0;
  WaitFor(
      [&] {
        POINT p{};
        GetCursorPos(&p);
        same = p.x == now.x && p.y == now.y ? same + 1 : 0;
        now = p;
        return same >= 5 && now.x == expected.x && now.y == expected.y;
      },
      10s);
  return now;
}

TEST_F(CursorForReal, TheCursorMovesByTheSteps) {
  TManualClock clock;
  TClockOverride use(clock);
  const std::string held = Tagged("side", "rd") + Tagged("cursor_acceleration", "1");
  {
    // Ten repeats of a held key, 1 px each, seen by the recording input.
    TRecordingInput input;
    for (int i = 0; i < 10; ++i) {
      clock.Advance(30);
      Press(executor, TCursorCode::Move, held);
    }
    ASSERT_EQ(input.Sent.size(), 10u);
  }
  // The next repeats move 2 px for real; another side one pixel back.
  const std::pair<std::string, int> presses[] = {
      {held, 2}, {held, 2}, {Tagged("side", "lu") + Tagged("cursor_acceleration", "1"), -1}};
  POINT expected = SettledCursor(at);
  for (const auto& [params, step] : presses) {
    const POINT before = expected;
    clock.Advance(30);
    Press(executor, TCursorCode::Move, params);
    expected.x += step;
    expected.y += step;
    const POINT now = SettledCursor(expected);
    EXPECT_EQ(now.x - before.x, step) << params;
    EXPECT_EQ(now.y - before.y, step) << params;
  }
}

TEST_F(CursorForReal, EachButtonClicksAndTheFirstThreeDoubleClick) {
  const struct {
    TCursorCode code;
    const char* name;
    const char* value;
    std::vector<std::string> logged;  // the message and its wParam
  } cases[] = {
      {TCursorCode::Click, "click", "0", {"WM_LBUTTONDOWN 0x1", "WM_LBUTTONUP 0x0"}},
      {TCursorCode::Click, "click", "1", {"WM_MBUTTONDOWN 0x10", "WM_MBUTTONUP 0x0"}},
      {TCursorCode::Click, "click", "2", {"WM_RBUTTONDOWN 0x2", "WM_RBUTTONUP 0x0"}},
      {TCursorCode::Click, "click", "3", {"WM_XBUTTONDOWN 0x10020", "WM_XBUTTONUP 0x10000"}},
      {TCursorCode::DoubleClick,
       "dblclick",
       "0",
       {"WM_LBUTTONDOWN 0x1", "WM_LBUTTONUP 0x0", "WM_LBUTTONDBLCLK 0x1", "WM_LBUTTONUP 0x0"}},
      // Not right after the other extra button, which it would double-click.
      {TCursorCode::Click, "click", "4", {"WM_XBUTTONDOWN 0x20040", "WM_XBUTTONUP 0x20000"}},
      {TCursorCode::DoubleClick,
       "dblclick",
       "2",
       {"WM_RBUTTONDOWN 0x2", "WM_RBUTTONUP 0x0", "WM_RBUTTONDBLCLK 0x2", "WM_RBUTTONUP 0x0"}},
  };
  std::size_t logged = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    Press(executor, c.code, Tagged(c.name, c.value));
    logged += c.logged.size();
    ASSERT_TRUE(WaitFor([&] { return Buttons().size() >= logged; }, 10s)) << ::testing::PrintToString(Buttons());
    const std::vector<std::string> all = Buttons();
    std::vector<std::string> got(all.end() - static_cast<long>(c.logged.size()), all.end());
    for (auto& g : got) g = g.substr(0, g.rfind(' '));  // the position aside
    EXPECT_EQ(got, c.logged);
  }
}

}  // namespace
