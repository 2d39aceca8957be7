// The program's three global hot keys over real registrations: the stored words
// registered once each (again after the settings are read anew, without the old
// ones staying behind), a press running every row that holds it, and a word that
// two rows hold staying registered while one of them still does.
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <vector>

#include "core/mainwindow/GlobalHotKeys.h"

namespace {

// Hot keys are the session's: these combinations are used by no other test.
constexpr std::uint16_t CtrlShiftF5 = 0x4000 | 0x2000 | VK_F5;
constexpr std::uint16_t CtrlShiftF6 = 0x4000 | 0x2000 | VK_F6;
constexpr std::uint16_t ShiftAltF7 = 0x2000 | 0x8000 | VK_F7;

// Whether another window could take the combination now.
bool Free(std::uint16_t word) {
  static HWND wnd = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  const THotKeyParts parts = SplitHotKeyValue(word);
  if (!RegisterHotKey(wnd, 0x77, parts.Modifiers, parts.VirtualKey)) return false;
  UnregisterHotKey(wnd, 0x77);
  return true;
}

struct GlobalHotKeys : ::testing::Test {
  THotKeySettings stored;
  std::vector<std::string> ran;
  TGlobalHotKeys hotKeys{stored,
                         {[this] { ran.push_back("onoff"); }, [this](int d) { ran.push_back(d > 0 ? "next" : "prev"); }, {}}};

  void Press(std::uint16_t word) {
    const THotKeyParts parts = SplitHotKeyValue(word);
    SendMessageW(hotKeys.Manager().Handle(), WM_HOTKEY, 1, MAKELPARAM(parts.Modifiers, parts.VirtualKey));
  }
};

TEST_F(GlobalHotKeys, ReadingTheSettingsAnewLeavesNoOldRegistrationBehind) {
  stored = {CtrlShiftF5, CtrlShiftF6, 0};
  hotKeys.RegisterStoredHotKeys({CtrlShiftF5, CtrlShiftF6});
  EXPECT_FALSE(Free(CtrlShiftF5));
  EXPECT_FALSE(Free(CtrlShiftF6));

  // An import brings other words.
  stored = {ShiftAltF7, 0, 0};
  hotKeys.RegisterStoredHotKeys({ShiftAltF7});
  EXPECT_TRUE(Free(CtrlShiftF5));
  EXPECT_TRUE(Free(CtrlShiftF6));
  EXPECT_FALSE(Free(ShiftAltF7));
  Press(ShiftAltF7);
  Press(CtrlShiftF6);
  EXPECT_EQ(ran, std::vector<std::string>{"onoff"});

  hotKeys.ClearHotKeys();
  EXPECT_TRUE(Free(ShiftAltF7));
}

TEST_F(GlobalHotKeys, AWordTwoRowsHoldRunsBothAndOutlivesTheCancelOfOne) {
  // Settings written before the dialog refused such a pair.
  stored = {0, CtrlShiftF6, CtrlShiftF6};
  hotKeys.RegisterStoredHotKeys({CtrlShiftF6, CtrlShiftF6});
  Press(CtrlShiftF6);
  EXPECT_EQ(ran, (std::vector<std::string>{"next", "prev"}));

  hotKeys.Clear(1);
  EXPECT_EQ(stored.NextGlobalProfile, 0);
  EXPECT_FALSE(Free(CtrlShiftF6));
  ran.clear();
  Press(CtrlShiftF6);
  EXPECT_EQ(ran, std::vector<std::string>{"prev"});

  hotKeys.Clear(2);
  EXPECT_TRUE(Free(CtrlShiftF6));
}

TEST_F(GlobalHotKeys, AStoredWordAnotherProgramHoldsIsLeftOutAndTheRestWork) {
  HWND holder = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  const THotKeyParts parts = SplitHotKeyValue(CtrlShiftF5);
  ASSERT_TRUE(RegisterHotKey(holder, 1, parts.Modifiers, parts.VirtualKey));
  stored = {CtrlShiftF5, ShiftAltF7, 0};
  hotKeys.RegisterStoredHotKeys({CtrlShiftF5, ShiftAltF7});
  EXPECT_FALSE(Free(ShiftAltF7));
  Press(ShiftAltF7);
  EXPECT_EQ(ran, std::vector<std::string>{"next"});
  // The holder keeps its own.
  UnregisterHotKey(holder, 1);
  DestroyWindow(holder);
  EXPECT_TRUE(Free(CtrlShiftF5));
}

}  // namespace
