// The scrolling executor for real: another program's window with a focused child
// logs what arrives. Lines and pages go to the focus of the program in front (not
// its top-level window), or to the deepest window under the cursor; wheel
// messages carry the cursor; Windows before 6 scrolls sideways by scroll bar
// messages; the zoom is Ctrl and one wheel notch of the system's input.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/scroll/ScrollAction.h"
#include "actions/SyntheticInput.h"
#include "actions/tests/ActionTarget.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/WinVersion.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qorn::testing::TActionTarget;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

std::string Scroll(int kind, int speed, const char* target = nullptr) {
  std::string p = Tagged("scrolltype", std::to_string(kind)) + Tagged("scrollspeed", std::to_string(speed));
  return target ? p + Tagged("scrollwnd", target) : p;
}

void Press(TScrollExecutor& executor, TScrollingCode code, const std::string& params) {
  TActionContext context{params, {}};
  executor.Execute(static_cast<int>(code), 0, context);
}

std::string Hex32(std::uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%08X", v);
  return t;
}

class ScrollAction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.Started());
    ASSERT_TRUE(target.BringToFront(0, target.Child(0)));
  }
  // The scroll messages the children logged so far (a child passes a wheel
  // message it does not use on to its parent, which logs it once more).
  std::vector<std::string> Scrolls() const {
    std::vector<std::string> out;
    for (const auto& l : target.LinesWith("/child "))
      if (l.find("WHEEL") != std::string::npos || l.find("SCROLL") != std::string::npos) out.push_back(l);
    return out;
  }
  // Runs a press and returns the messages it made, once count have arrived.
  std::vector<std::string> Run(TScrollingCode code, const std::string& params, std::size_t count) {
    const std::size_t before = Scrolls().size();
    Press(executor, code, params);
    WaitFor([&] { return Scrolls().size() >= before + count; }, 10s);
    const std::vector<std::string> all = Scrolls();
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  }
  std::string CursorWord() const {
    POINT at{};
    GetCursorPos(&at);
    return Hex32(static_cast<std::uint32_t>((at.y & 0xFFFF) << 16 | (at.x & 0xFFFF)));
  }

  TempDir dir{"scroll"};
  TActionTarget target{
      dir / "log.txt", {{L"QornScrollTarget", L"Front"}, {L"QornScrollTarget", L"Behind"}}, L"--child"};
  TScrollExecutor executor;
};

TEST_F(ScrollAction, LinesAndPagesReachTheFocusInFront) {
  // The cursor somewhere else than the window in front: the focus gets them all.
  SetCursorPos(5, 5);
  const std::string at = CursorWord();
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(0, 0), 1),
            std::vector<std::string>{"Front/child WM_MOUSEWHEEL 0x780000 " + at});
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(1, 9, "active"), 1),
            std::vector<std::string>{"Front/child WM_MOUSEWHEEL 0xFB500000 " + at});
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(3, 1), 1),
            std::vector<std::string>{"Front/child WM_MOUSEHWHEEL 0xF00000 " + at});
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(4, 1), 2),
            std::vector<std::string>(2, "Front/child WM_VSCROLL 0x2 0x00000000"));
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(5, 2), 3),
            std::vector<std::string>(3, "Front/child WM_VSCROLL 0x3 0x00000000"));
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(6, 0), 1),
            std::vector<std::string>{"Front/child WM_HSCROLL 0x2 0x00000000"});
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(7, 0), 1),
            std::vector<std::string>{"Front/child WM_HSCROLL 0x3 0x00000000"});
  {
    TWindowsVersionOverride xp({5, 1, 2600});
    EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(3, 9), 10),
              std::vector<std::string>(10, "Front/child WM_HSCROLL 0x1 0x00000000"));
    EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(2, 0), 1),
              std::vector<std::string>{"Front/child WM_HSCROLL 0x0 0x00000000"});
  }
  // Unknown kinds and the codes after 132 send nothing.
  Press(executor, TScrollingCode::Scroll, Scroll(8, 0));
  Press(executor, static_cast<TScrollingCode>(3), Scroll(0, 0));
  // A last message marks the end of what the presses before sent.
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(7, 0), 1),
            std::vector<std::string>{"Front/child WM_HSCROLL 0x3 0x00000000"});
}

TEST_F(ScrollAction, TheCursorTargetIsTheDeepestWindowUnderIt) {
  // The second window moved clear of the first, not in front, the cursor on its child.
  HWND behind = target.Window(1);
  SetWindowPos(behind, target.Window(0), 480, 300, 360, 240, SWP_NOACTIVATE);
  RECT child{};
  ASSERT_TRUE(WaitFor(
      [&] {
        GetWindowRect(target.Child(1), &child);
        return child.left >= 480;
      },
      10s));
  SetCursorPos(child.left + 40, child.top + 30);
  ASSERT_TRUE(WaitFor([&] { return WindowFromPoint({child.left + 40, child.top + 30}) == target.Child(1); }, 10s));
  const std::string at = CursorWord();
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(0, 2, "cursor"), 1),
            std::vector<std::string>{"Behind/child WM_MOUSEWHEEL 0x1680000 " + at});
  EXPECT_EQ(Run(TScrollingCode::Scroll, Scroll(5, 0, "cursor"), 1),
            std::vector<std::string>{"Behind/child WM_VSCROLL 0x3 0x00000000"});
  EXPECT_EQ(GetForegroundWindow(), target.Window(0)) << "scrolling brings nothing to the front";
}

TEST_F(ScrollAction, ZoomIsCtrlWithOneWheelNotch) {
  {
    TRecordingInput input;
    Press(executor, TScrollingCode::Zoom, Tagged("scrolltype", "1") + Tagged("scrollspeed", "9"));
    EXPECT_EQ(input.Sent,
              (std::vector<TInputEvent>{TInputEvent::KeyDown(VK_CONTROL),
                                        TInputEvent::Mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-120)),
                                        TInputEvent::KeyUp(VK_CONTROL)}));
    EXPECT_EQ(input.Calls, 1) << "in one piece: no key of the user between";
    Press(executor, TScrollingCode::Zoom, Tagged("scrolltype", "2"));
    EXPECT_EQ(input.Calls, 1) << "an unknown zoom does nothing";
  }
  // For real: the window under the cursor gets a wheel notch with Ctrl held.
  RECT child{};
  GetWindowRect(target.Child(0), &child);
  SetCursorPos(child.left + 30, child.top + 30);
  const std::vector<std::string> got = Run(TScrollingCode::Zoom, Tagged("scrolltype", "0"), 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rfind("Front/child WM_MOUSEWHEEL 0x78", 0), 0u) << got[0];
  // The low word holds the keys: MK_CONTROL (8).
  const unsigned long wp = std::stoul(got[0].substr(got[0].find("0x")), nullptr, 16);
  EXPECT_EQ(wp, 0x780008ul) << got[0];
}

TEST(ScrollActionHung, AHungProgramHoldsTheKeysOnlyAMoment) {
  TempDir dir{"scroll-hung"};
  TActionTarget hung(dir / "log.txt", {{L"QornScrollHung", L"Hung"}}, L"--child --hang");
  ASSERT_TRUE(hung.Started());
  RECT child{};
  GetWindowRect(hung.Child(), &child);
  SetCursorPos(child.left + 40, child.top + 30);
  ASSERT_TRUE(WaitFor([&] { return WindowFromPoint({child.left + 40, child.top + 30}) == hung.Child(); }, 10s));
  TScrollExecutor executor;
  // Ten pages sent one by one would wait for each in turn; the first that goes
  // unanswered ends the press.
  const auto start = std::chrono::steady_clock::now();
  Press(executor, TScrollingCode::Scroll, Scroll(5, 9, "cursor"));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

}  // namespace
