// Keys typed through the X server come as a keyboard's keys: to the window that holds
// the keyboard focus, through the low-level hooks unmarked (SendInput's are marked
// injected), capitals and signs with the Shift they need, and a click where it is made.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "testing/FrontWindow.h"
#include "testing/TypingProgram.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"

using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

// The key events a low-level hook of this thread sees, with their flags.
struct TSeenKey {
  DWORD Vk;
  DWORD Flags;
};
std::vector<TSeenKey> seenKeys;

LRESULT CALLBACK RecordKey(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    seenKeys.push_back({key->vkCode, key->flags});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class XKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(XKeysUnavailable(), ""); }
};

TEST_F(XKeys, AKeyComesToTheFocusedWindowThroughTheHooksAsAKeyboardsKey) {
  TFrontWindow front;
  ASSERT_TRUE(front.Activate());
  ASSERT_TRUE(PutXKeyboardFocusOn(front.Handle())) << XKeysError();
  seenKeys.clear();
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKey, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);

  ASSERT_TRUE(XPressKey("F7")) << XKeysError();
  const bool arrived = WaitFor([&] { return !front.KeyUps.empty(); }, 5s);
  UnhookWindowsHookEx(hook);

  ASSERT_TRUE(arrived) << "the X focus: " << XKeyboardFocusName();
  EXPECT_EQ(front.KeyDowns, std::vector<WPARAM>{VK_F7});
  EXPECT_EQ(front.KeyUps, std::vector<WPARAM>{VK_F7});
  ASSERT_EQ(seenKeys.size(), 2u);
  for (const TSeenKey& key : seenKeys) {
    EXPECT_EQ(key.Vk, static_cast<DWORD>(VK_F7));
    EXPECT_EQ(key.Flags & LLKHF_INJECTED, 0u) << "a key of the X server is a keyboard's, not injected";
  }
}

TEST_F(XKeys, TextGoesToTheProgramWithTheKeyboardFocusWithItsCapitalsAndSigns) {
  TTypingProgram user;
  ASSERT_NE(user.Window(), nullptr);
  ASSERT_TRUE(user.ToFront());
  ASSERT_TRUE(WaitForXKeyboardFocus(user.Window())) << "the X focus: " << XKeyboardFocusName();
  EXPECT_EQ(XKeyboardFocusName(), "Qorn typing window");

  std::wstring typed;
  EXPECT_TRUE(user.TypeThroughX("Hello World: A!", typed)) << user.WhereKeysGo();
  EXPECT_EQ(typed, L"Hello World: A!");
}

TEST_F(XKeys, AModifierHeldWhileAnotherKeyIsPressedMakesAChord) {
  TFrontWindow front;
  ASSERT_TRUE(front.Activate());
  ASSERT_TRUE(PutXKeyboardFocusOn(front.Handle())) << XKeysError();
  bool shiftHeldAtF7 = false;

  ASSERT_TRUE(XKeyDown("Shift_L")) << XKeysError();
  ASSERT_TRUE(XPressKey("F7")) << XKeysError();
  ASSERT_TRUE(WaitFor([&] { return !front.KeyUps.empty(); }, 5s));
  shiftHeldAtF7 = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  ASSERT_TRUE(XKeyUp("Shift_L")) << XKeysError();
  ASSERT_TRUE(WaitFor([&] { return front.KeyUps.size() == 2; }, 5s));

  EXPECT_EQ(front.KeyDowns, (std::vector<WPARAM>{VK_SHIFT, VK_F7}));
  EXPECT_EQ(front.KeyUps, (std::vector<WPARAM>{VK_F7, VK_SHIFT}));
  EXPECT_TRUE(shiftHeldAtF7);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(XKeys, AClickComesWhereItIsMade) {
  POINT clicked{-1, -1};
  TFrontWindow front({40, 40, 240, 190}, [&](UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) clicked = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return false;
  });
  ASSERT_TRUE(front.BringToFront());

  ASSERT_TRUE(XClickAt(140, 100)) << XKeysError();
  ASSERT_TRUE(WaitFor([&] { return clicked.x >= 0; }, 5s));
  EXPECT_EQ(clicked.x, 100);
  EXPECT_EQ(clicked.y, 60);
}

}  // namespace
