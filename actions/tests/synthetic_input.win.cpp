// Keys and mouse events Qorn makes up, as the window in front and a low-level hook
// see them: each marked as Qorn's own, keys with their scan code and extended flag,
// nothing left held, a modifier the user holds let go and pressed again as the very
// key the user holds; and the recording input that stands in for the system's.
// ctest-lock: desktop_input
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/SyntheticInput.h"
#include "actions/tests/ActionTarget.h"
#include "tenvora/Tenvora.h"
#include "testing/FrontWindow.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qorn::testing::PutXKeyboardFocusOn;
using qorn::testing::TActionTarget;
using qorn::testing::TFrontWindow;
using qorn::testing::WaitForKeyState;
using qorn::testing::XKeyDown;
using qorn::testing::XKeysError;
using qorn::testing::XKeysUnavailable;
using qorn::testing::XKeyUp;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;

struct SeenEvent {
  bool key;
  DWORD code;  // vk, or the mouse message
  bool ours;
  friend bool operator==(const SeenEvent&, const SeenEvent&) = default;
};
std::vector<SeenEvent> g_seen;

LRESULT CALLBACK RecordKeys(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    g_seen.push_back({true, k->vkCode, k->dwExtraInfo == TENVORA_OWN_INPUT});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}
LRESULT CALLBACK RecordMouse(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp != WM_MOUSEMOVE) {
    const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    g_seen.push_back({false, static_cast<DWORD>(wp), m->dwExtraInfo == TENVORA_OWN_INPUT});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST(SyntheticInput, TheRecordingInputStandsInWhileItLives) {
  {
    TRecordingInput recording;
    PressKey(VK_VOLUME_MUTE);
    SyntheticInput().Send(ChordEvents({VK_CONTROL, 'C'}));
    const std::vector<TInputEvent> want = {
        TInputEvent::KeyDown(VK_VOLUME_MUTE), TInputEvent::KeyUp(VK_VOLUME_MUTE), TInputEvent::KeyDown(VK_CONTROL),
        TInputEvent::KeyDown('C'),            TInputEvent::KeyUp('C'),            TInputEvent::KeyUp(VK_CONTROL)};
    EXPECT_EQ(recording.Sent, want);
    EXPECT_EQ(recording.Calls, 2);
    {
      TRecordingInput inner;
      PressKey('A');
      EXPECT_EQ(inner.Sent.size(), 2u);
    }
    PressKey('B');  // the outer one again
    EXPECT_EQ(recording.Sent.size(), 8u);
  }
  EXPECT_EQ(SetSyntheticInput(nullptr), nullptr) << "the system's input is back";
}

TEST(SyntheticInput, TheWindowInFrontGetsWellFormedKeysAndClicks) {
  TempDir dir{"synthetic"};
  TActionTarget target(dir / "log.txt", {{L"QornSyntheticTarget", L"Synthetic target"}}, L"--child");
  ASSERT_TRUE(target.Started());
  ASSERT_TRUE(target.BringToFront(0, target.Child()));

  HHOOK keys = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
  HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, RecordMouse, GetModuleHandleW(nullptr), 0);
  ASSERT_TRUE(keys && mouse);
  g_seen.clear();

  PressKey('Q');
  SyntheticInput().Send(ChordEvents({VK_SHIFT, VK_DELETE}));
  RECT r{};
  GetWindowRect(target.Child(), &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SyntheticInput().Send({TInputEvent::Mouse(MOUSEEVENTF_LEFTDOWN), TInputEvent::Mouse(MOUSEEVENTF_LEFTUP)});

  const bool arrived = target.WaitForLines("WM_LBUTTONUP", 1, 10s);
  WaitFor([] { return g_seen.size() >= 8; }, 3s);
  UnhookWindowsHookEx(keys);
  UnhookWindowsHookEx(mouse);
  ASSERT_TRUE(arrived) << "the click did not reach the window";

  const std::vector<SeenEvent> hooked = {
      {true, 'Q', true},           {true, 'Q', true},           {true, VK_SHIFT, true},
      {true, VK_DELETE, true},     {true, VK_DELETE, true},     {true, VK_SHIFT, true},
      {false, WM_LBUTTONDOWN, true}, {false, WM_LBUTTONUP, true}};
  // The hook sees Shift as the left or the generic key, as the system maps it.
  std::vector<SeenEvent> seen = g_seen;
  for (auto& e : seen)
    if (e.key && (e.code == VK_LSHIFT)) e.code = VK_SHIFT;
  EXPECT_EQ(seen, hooked);

  // The key messages as a keyboard makes them: scan code, repeat 1, the extended
  // bit of Del, the previous-state and transition bits of a release.
  const std::vector<std::string> wantKeys = {
      "Synthetic target/child WM_KEYDOWN 0x51 0x00100001",
      "Synthetic target/child WM_KEYUP 0x51 0xC0100001",
      "Synthetic target/child WM_KEYDOWN 0x10 0x002A0001",
      "Synthetic target/child WM_KEYDOWN 0x2E 0x01530001",
      "Synthetic target/child WM_KEYUP 0x2E 0xC1530001",
      "Synthetic target/child WM_KEYUP 0x10 0xC02A0001",
  };
  std::vector<std::string> gotKeys;
  for (const auto& l : target.Lines())
    if (l.find("WM_KEY") != std::string::npos) gotKeys.push_back(l);
  EXPECT_EQ(gotKeys, wantKeys);
  EXPECT_EQ(target.LinesWith("WM_CHAR"), std::vector<std::string>{"Synthetic target/child WM_CHAR 0x71 0x00100001"});
  EXPECT_EQ(target.LinesWith("WM_LBUTTONDOWN").size(), 1u);
  for (int vk : {int('Q'), VK_SHIFT, VK_DELETE, VK_LBUTTON}) EXPECT_FALSE(GetAsyncKeyState(vk) & 0x8000) << vk << " left held";
}

int32_t TENVORA_CALL PassEveryKey(int32_t, int32_t, int32_t, int32_t) { return TENVORA_PASS; }
void TENVORA_CALL IgnoreModifiers(int32_t) {}

// The user holds a modifier, left or right (typed through X, as a keyboard's key comes):
// the keys Qorn sends reach the program in front without it, and it is pressed again
// after them as the same key, so that the system shows that very key held, and
// nothing held once the user lets go.
TEST(SyntheticInput, AModifierLetGoAndPressedAgainIsTheKeyTheUserHolds) {
  ASSERT_EQ(XKeysUnavailable(), "");
  // The hook in place, as in Qorn: it lets a modifier be pressed again.
  ASSERT_TRUE(SetKeyboardHook(PassEveryKey, IgnoreModifiers));
  struct Unhook {
    ~Unhook() { RemoveKeyboardHook(); }
  } unhook;
  std::string heldAtE;
  TFrontWindow front({30, 30, 330, 230}, [&](UINT msg, WPARAM wParam, LPARAM) {
    if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && wParam == 'E')
      for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN})
        if (GetKeyState(vk) & 0x8000) heldAtE += std::to_string(vk) + " ";
    return false;
  });
  ASSERT_TRUE(front.Activate());
  ASSERT_TRUE(PutXKeyboardFocusOn(front.Handle())) << XKeysError();

  // The right-hand keys by their key codes: named by their symbols, xdotool presses
  // the left-hand key with them.
  const struct {
    const char* x;
    WORD vk, otherSide;
  } keys[] = {{"Shift_L", VK_LSHIFT, VK_RSHIFT},   {"62", VK_RSHIFT, VK_LSHIFT},
              {"Control_L", VK_LCONTROL, VK_RCONTROL}, {"105", VK_RCONTROL, VK_LCONTROL},
              {"Alt_L", VK_LMENU, VK_RMENU},       {"108", VK_RMENU, VK_LMENU},
              {"Super_L", VK_LWIN, VK_RWIN},       {"134", VK_RWIN, VK_LWIN}};
  for (const auto& k : keys) {
    SCOPED_TRACE(std::string("the user holds ") + k.x);
    heldAtE.clear();
    front.KeyDowns.clear();
    ASSERT_TRUE(XKeyDown(k.x)) << XKeysError();
    EXPECT_TRUE(WaitForKeyState(k.vk, true));
    SyntheticInput().Send({TInputEvent::KeyDown('E'), TInputEvent::KeyUp('E')});
    EXPECT_TRUE(WaitFor([&] { return std::ranges::count(front.KeyDowns, WPARAM('E')) == 1; }, 10s));
    EXPECT_EQ(heldAtE, "") << "the modifiers E came with";
    EXPECT_TRUE(WaitForKeyState(k.vk, true)) << "the user's key is no longer held";
    EXPECT_FALSE(GetAsyncKeyState(k.otherSide) & 0x8000) << "the other side's key was pressed";
    ASSERT_TRUE(XKeyUp(k.x)) << XKeysError();
    EXPECT_TRUE(WaitForKeyState(k.vk, false));
    EXPECT_TRUE(WaitFor([&] { return !(GetAsyncKeyState(k.otherSide) & 0x8000); }, 2s)) << "left held";
    // A failed round leaves nothing held for the next.
    for (WORD vk : {k.vk, k.otherSide})
      if (GetAsyncKeyState(vk) & 0x8000) qorn::testing::SendKey(vk, true);
    ASSERT_TRUE(PutXKeyboardFocusOn(front.Handle())) << XKeysError();
  }
}

}  // namespace
