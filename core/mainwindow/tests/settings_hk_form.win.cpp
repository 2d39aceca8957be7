// The global hot keys dialog over real registrations: its rows' buttons in each
// state, OK registering at once (another window can no longer take the
// combination, and its press acts), Cancel and OK on an empty edit removing it, a
// combination another row holds or another window owns refused with a message and
// not stored, and the dialog's look in Russian and English.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/language/Language.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/WinTesting.h"

namespace {
namespace fs = std::filesystem;

// Hot keys are the session's: these combinations are used by no other test.
constexpr std::uint16_t CtrlAltF9 = 0x4000 | 0x8000 | VK_F9;
constexpr std::uint16_t CtrlAltF10 = 0x4000 | 0x8000 | VK_F10;
constexpr std::uint16_t ShiftAltF11 = 0x2000 | 0x8000 | VK_F11;

// A window of this test that tries to take a combination for itself, as another
// program would.
struct TOtherWindow {
  HWND wnd = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  std::vector<int> held;
  ~TOtherWindow() {
    for (int id : held) UnregisterHotKey(wnd, id);
    DestroyWindow(wnd);
  }
  bool Take(std::uint16_t word) {
    const THotKeyParts parts = SplitHotKeyValue(word);
    const int id = 0x100 + static_cast<int>(held.size());
    if (!RegisterHotKey(wnd, id, parts.Modifiers, parts.VirtualKey)) return false;
    held.push_back(id);
    return true;
  }
  // Whether the combination is free: taken and given back at once.
  bool CanTake(std::uint16_t word) {
    const THotKeyParts parts = SplitHotKeyValue(word);
    if (!RegisterHotKey(wnd, 0x50, parts.Modifiers, parts.VirtualKey)) return false;
    UnregisterHotKey(wnd, 0x50);
    return true;
  }
};

struct SettingsHKDialog : ::testing::Test {
  THotKeySettings stored;
  int onOff = 0;
  std::vector<int> steps;
  int writes = 0;  // the stored words written, as the settings store is told
  TGlobalHotKeys hotKeys{stored, {[this] { ++onOff; }, [this](int d) { steps.push_back(d); }, [this] { ++writes; }}};
  TSettingsHKForm* form = nullptr;
  qorn::testing::TRecordedMessages messages;
  TDialogServiceOverride dialogs{messages};
  TOtherWindow other;

  void SetUp() override { form = CreateForm<TSettingsHKForm>(nullptr); }
  void TearDown() override { delete form; }

  void Show(const TLanguage* language = nullptr) {
    form->Use(hotKeys, language);
    form->SetBounds(120, 100, form->GetWidth(), form->GetHeight());
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
  }
  THotKeyRowLayout Layout(int row) const {
    const std::array<std::array<Flat::TPngSpeedButton*, 4>, 3> buttons{{
        {form->hotkey1add, form->hotkey1edit, form->hotkey1ok, form->hotkey1cancel},
        {form->hotkey2add, form->hotkey2edit, form->hotkey2ok, form->hotkey2cancel},
        {form->hotkey3add, form->hotkey3edit, form->hotkey3ok, form->hotkey3cancel},
    }};
    Vy::TVyHotKeyEdit* edits[] = {form->HotKeyEdit1, form->HotKeyEdit2, form->HotKeyEdit3};
    const auto& b = buttons[row];
    return {edits[row]->GetEnabled(), b[0]->GetEnabled(), b[1]->GetEnabled(), b[2]->GetEnabled(),
            b[3]->GetEnabled()};
  }
  // What the system reports for a press of the combination.
  void Press(std::uint16_t word) {
    const THotKeyParts parts = SplitHotKeyValue(word);
    SendMessageW(hotKeys.Manager().Handle(), WM_HOTKEY, 1, MAKELPARAM(parts.Modifiers, parts.VirtualKey));
  }
};

const THotKeyRowLayout EmptyRow{.Add = true};
const THotKeyRowLayout SetRow{.Change = true, .Cancel = true};
const THotKeyRowLayout EditingRow{.Edit = true, .Ok = true, .Cancel = true};

TEST_F(SettingsHKDialog, RowsShowTheStoredWordsAndEditingEnablesOnlyThatRow) {
  stored.NextGlobalProfile = CtrlAltF10;
  hotKeys.RegisterStoredHotKeys({CtrlAltF10});
  Show();
  EXPECT_EQ(form->HotKeyEdit2->GetHotKey(), CtrlAltF10);
  EXPECT_EQ(Layout(0), EmptyRow);
  EXPECT_EQ(Layout(1), SetRow);
  EXPECT_EQ(Layout(2), EmptyRow);

  form->hotkey2edit->Click();
  EXPECT_EQ(Layout(1), EditingRow);
  EXPECT_EQ(GetFocus(), form->HotKeyEdit2->GetHandle());
  EXPECT_EQ(Layout(0), EmptyRow);
  EXPECT_EQ(Layout(2), EmptyRow);
  form->hotkey3add->Click();
  EXPECT_EQ(Layout(2), EditingRow);
  EXPECT_EQ(Layout(1), EditingRow);
}

TEST_F(SettingsHKDialog, OkRegistersAtOnceAndCancelTakesItAway) {
  Show();
  form->hotkey1add->Click();
  form->HotKeyEdit1->SetHotKey(CtrlAltF9);
  form->hotkey1ok->Click();
  EXPECT_EQ(stored.ProgramOnOff, CtrlAltF9);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Layout(0), SetRow);
  EXPECT_FALSE(other.CanTake(CtrlAltF9));
  Press(CtrlAltF9);
  EXPECT_EQ(onOff, 1);

  // Another combination replaces the first, which is free again.
  form->hotkey1edit->Click();
  form->HotKeyEdit1->SetHotKey(ShiftAltF11);
  form->hotkey1ok->Click();
  EXPECT_EQ(stored.ProgramOnOff, ShiftAltF11);
  EXPECT_TRUE(other.CanTake(CtrlAltF9));
  EXPECT_FALSE(other.CanTake(ShiftAltF11));

  form->hotkey1cancel->Click();
  EXPECT_EQ(stored.ProgramOnOff, 0);
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(form->HotKeyEdit1->GetHotKey(), 0);
  EXPECT_EQ(Layout(0), EmptyRow);
  EXPECT_TRUE(other.CanTake(ShiftAltF11));
  Press(ShiftAltF11);
  EXPECT_EQ(onOff, 1);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SettingsHKDialog, OkOnAnEmptyEditRemovesTheHotKeyLikeCancel) {
  stored.PrevGlobalProfile = CtrlAltF10;
  hotKeys.RegisterStoredHotKeys({CtrlAltF10});
  Show();
  form->hotkey3edit->Click();
  form->HotKeyEdit3->SetHotKey(0);
  form->hotkey3ok->Click();
  EXPECT_EQ(stored.PrevGlobalProfile, 0);
  EXPECT_EQ(Layout(2), EmptyRow);
  EXPECT_TRUE(other.CanTake(CtrlAltF10));
  Press(CtrlAltF10);
  EXPECT_TRUE(steps.empty());
}

TEST_F(SettingsHKDialog, ACombinationOfAnotherRowIsRefusedByName) {
  stored.NextGlobalProfile = CtrlAltF10;
  hotKeys.RegisterStoredHotKeys({CtrlAltF10});
  Show();
  form->hotkey3add->Click();
  form->HotKeyEdit3->SetHotKey(CtrlAltF10);
  form->hotkey3ok->Click();
  EXPECT_EQ(stored.PrevGlobalProfile, 0);
  EXPECT_EQ(Layout(2), EditingRow);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find(form->L_ActivateNextProfile->GetCaption()), std::wstring::npos)
      << messages.texts[0];
  // Cancel in the refused row leaves the other row's hot key working.
  form->hotkey3cancel->Click();
  Press(CtrlAltF10);
  EXPECT_EQ(steps, std::vector<int>{1});
}

TEST_F(SettingsHKDialog, ACombinationWindowsRefusesIsReportedAndTheOldOneStays) {
  stored.ProgramOnOff = CtrlAltF9;
  hotKeys.RegisterStoredHotKeys({CtrlAltF9});
  ASSERT_TRUE(other.Take(ShiftAltF11));
  Show();
  form->hotkey1edit->Click();
  form->HotKeyEdit1->SetHotKey(ShiftAltF11);
  form->hotkey1ok->Click();
  EXPECT_EQ(stored.ProgramOnOff, CtrlAltF9);
  EXPECT_EQ(writes, 0) << "nothing was written";
  EXPECT_EQ(Layout(0), EditingRow);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find(L"F11"), std::wstring::npos) << messages.texts[0];
  EXPECT_FALSE(other.CanTake(CtrlAltF9));
  Press(CtrlAltF9);
  EXPECT_EQ(onOff, 1);
}

TEST_F(SettingsHKDialog, LooksFinishedInBothLanguages) {
  stored.ProgramOnOff = CtrlAltF9;
  stored.NextGlobalProfile = ShiftAltF11;
  hotKeys.RegisterStoredHotKeys({CtrlAltF9, ShiftAltF11});
  TLanguage language(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* name : {L"Russian", L"English"}) {
    ASSERT_TRUE(language.SetLanguage(name));
    form->Hide();
    Show(&language);
    form->hotkey3add->Click();
    ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
    Pump(std::chrono::milliseconds(100));
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() /
                                                                     (std::wstring(L"settings_hk_form_") + name + L".png")));
  }
  EXPECT_EQ(form->L_TempOnOff->GetCaption(), L"Turn the program off/on for a while");
  EXPECT_EQ(form->GetCaption(), L"Global hot keys");
}

}  // namespace
