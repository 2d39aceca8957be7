// A first start ended before any key was saved (the language and the plug-ins
// answered, the window shown, then Exit) leaves a profile table that names the first
// profile, whose file was never written. At every later start the keys page edits
// that profile: a key pressed on the keyboard for a new binding, named and saved
// through the window, is in the profile's file.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/program/tests/QornControls.h"
#include "core/program/tests/QornInstall.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

TEST(FirstStartNoKey, AKeyAddedAndSavedAtTheNextStartIsInTheFirstProfilesFile) {
  ASSERT_EQ(XKeysUnavailable(), "");
  ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
  TempDir dir("firststartnokey");
  TQornInstall qorn(dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist");
  qorn.ChooseLanguage(L"English");

  // The first start, ended with no key added.
  ASSERT_TRUE(qorn.Start()) << "the first start did not come up";
  EXPECT_EQ(qorn.Close(), 0);
  const TProfileTable table = LoadProfileTable(qorn.ReadFile("profile.db"));
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Entries[0].Name.str(), FirstRunProfileName);
  EXPECT_EQ(table.Entries[1].Name.str(), FirstRunProfileName);
  ASSERT_FALSE(qorn.Exists("profiles/firstrun.gpf")) << "the first start saved a profile: nothing to show here";

  // The next start, in the tray as the first run left it: the window comes back as a
  // start beside it brings it.
  ASSERT_TRUE(qorn.Start()) << "the next start did not come up";
  HWND main = qorn.Window();
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_RESTOREMAIN, 0, 0, SMTO_NORMAL, 10000, &answer), 0);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }, 10s));
  ASSERT_TRUE(BringToFront(main));
  HWND list = WaitForControl(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);

  ClickControl(WaitForControl(main, L"TFlatButton", L"Add"));
  HWND dialog = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (dialog = qorn.FindOwnWindow(L"TInputForm", nullptr)) && IsWindowVisible(dialog); }, 10s));
  ASSERT_NE(WaitForControl(dialog, L"TPanel"), nullptr) << "the key page never showed";
  ASSERT_TRUE(PutXKeyboardFocusOn(dialog)) << XKeysError();
  ASSERT_TRUE(XPressKey("ctrl+F9")) << XKeysError();
  HWND name = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (name = FindControl(dialog, L"TVyEdit")) && !ControlText(name).empty(); }, 10s))
      << "the name page never came";
  RECT box{};
  ASSERT_TRUE(GetWindowRect(name, &box));
  ASSERT_TRUE(XClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2)) << XKeysError();
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  ASSERT_TRUE(XTypeText("Mail key"));
  ASSERT_TRUE(WaitFor([&] { return ControlText(name) == L"Mail key"; }, 10s))
      << "typed: " << StringToAnsi(ControlText(name));
  ASSERT_TRUE(XPressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return ListBoxLines(list) == std::vector<std::wstring>{L"Mail key"}; }, 10s));

  HWND save = WaitForControl(main, L"TFlatButton", L"Save");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(IsWindowEnabled(save));
  ClickControl(save);
  // Saved, and no box in the way (a refused name, "Can not save setting").
  HWND box32770 = nullptr;
  const bool saved = WaitFor(
      [&] { return (box32770 = qorn.FindOwnWindow(L"#32770", nullptr)) != nullptr || !IsWindowEnabled(save); }, 10s);
  ASSERT_EQ(box32770, nullptr) << "a box came at Save";
  ASSERT_TRUE(saved) << "Save stayed enabled";

  TKeyTable profile;
  LoadProfileFile(qorn.ReadFile("profiles/firstrun.gpf"), profile);
  ASSERT_EQ(profile.Count, 1) << "the binding is not in the profile's file";
  EXPECT_EQ(profile.Slots[0].Name.str(), "Mail key");
  EXPECT_EQ(profile.Slots[0].Vk, VK_F9);
  EXPECT_EQ(profile.Slots[0].Modifiers.str(), "01000000") << "left Ctrl";
  EXPECT_EQ(qorn.Close(), 0);
  EXPECT_EQ(LoadProfileTable(qorn.ReadFile("profile.db")).Count, 1) << "still the one profile";
}

}  // namespace
