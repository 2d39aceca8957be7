// The main window's global hot keys, over a settings folder of its own: the words
// an earlier run stored are registered at start, real key presses of them (with a
// window of another kind in front) turn the program off and step through the
// global profiles, closing gives the combinations back, and the settings page's
// button opens the dialog over the dimmed window.
// ctest-lock: main-window
// ctest-serial
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFolder.h"
#include "displays/DimmingOverlay.h"
#include "testing/PumpApplication.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {
using namespace std::chrono_literals;

// Hot keys are the session's: these combinations are used by no other test.
constexpr std::uint16_t CtrlShiftF2 = 0x4000 | 0x2000 | VK_F2;
constexpr std::uint16_t CtrlShiftF3 = 0x4000 | 0x2000 | VK_F3;
constexpr std::uint16_t CtrlShiftF4 = 0x4000 | 0x2000 | VK_F4;

bool Free(std::uint16_t word) {
  const THotKeyParts parts = SplitHotKeyValue(word);
  if (!RegisterHotKey(nullptr, 0x78, parts.Modifiers, parts.VirtualKey)) return false;
  UnregisterHotKey(nullptr, 0x78);
  return true;
}

void Type(std::uint16_t word) {
  std::vector<WORD> keys;
  if (word & 0x4000) keys.push_back(VK_CONTROL);
  if (word & 0x2000) keys.push_back(VK_SHIFT);
  if (word & 0x8000) keys.push_back(VK_MENU);
  keys.push_back(word & 0xFF);
  std::vector<INPUT> inputs;
  for (WORD vk : keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    inputs.push_back(in);
  }
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

std::function<void()> whileOpen;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::move(whileOpen);
  whileOpen = nullptr;
  if (action) action();
}
void CALLBACK AbortDialog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (SettingsHKForm && SettingsHKForm->IsModal()) SettingsHKForm->SetModalResult(mrAbort);
}

struct MainWindowHotKeys : ::testing::Test {
  qorn::testing::TempDir dir{"mainhotkeys"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;

  void Start(const THotKeySettings& hotKeys) {
    SettingsFolder = FolderText(dir.path());
    TSettingsRecords saved;
    saved.HotKeys = hotKeys;
    qorn::testing::WriteFileBytes(dir.path() / "stg.db", StoreSettingsFile(saved));
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    Pump(50ms);
  }
  void TearDown() override {
    delete form;
    delete SettingsHKForm;
    SettingsHKForm = nullptr;
    SettingsFolder.clear();
    if (program) program->Settings().Records() = TSettingsRecords{};
  }
};

TEST_F(MainWindowHotKeys, StoredHotKeysWorkFromAnotherWindowUntilTheProgramCloses) {
  Start({CtrlShiftF2, CtrlShiftF3, CtrlShiftF4});
  for (const auto& [name, kind] : std::vector<std::pair<std::string, std::string>>{
           {"A", "-"}, {"B", "c:\\tools\\b.exe"}, {"C", "-"}})
    ASSERT_TRUE(program->ProfileStore().savepfl(name, kind, 1)) << name;
  program->LoadLiveGlobalProfile("A");
  EXPECT_FALSE(Free(CtrlShiftF2));

  // Some other window has the keyboard.
  HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 80, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(other));

  ASSERT_TRUE(program->Tray().ProgramOn());
  Type(CtrlShiftF2);
  EXPECT_TRUE(PumpUntil([&] { return !program->Tray().ProgramOn(); }, 10s));
  Type(CtrlShiftF3);
  EXPECT_TRUE(PumpUntil([&] { return ProfileState.ActiveGlobalProfile == "C"; }, 10s));
  Type(CtrlShiftF4);
  EXPECT_TRUE(PumpUntil([&] { return ProfileState.ActiveGlobalProfile == "A"; }, 10s));
  Type(CtrlShiftF2);
  EXPECT_TRUE(PumpUntil([&] { return program->Tray().ProgramOn(); }, 10s));
  DestroyWindow(other);

  delete form;
  form = nullptr;
  EXPECT_TRUE(Free(CtrlShiftF2));
  EXPECT_TRUE(Free(CtrlShiftF3));
  EXPECT_TRUE(Free(CtrlShiftF4));
}

TEST_F(MainWindowHotKeys, TheSettingsPageButtonOpensTheDialogOverTheDimmedWindow) {
  Start({CtrlShiftF2, 0, 0});
  SettingsHKForm = CreateForm<TSettingsHKForm>(nullptr);
  form->VyPageControl1->SetActivePage(form->TabSheet2);
  form->SetBounds(100, 80, 720, 540);
  form->Show();
  ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
  bool sawDialog = false;
  whileOpen = [&] {
    sawDialog = IsWindowVisible(SettingsHKForm->GetHandle()) && Form_Fog && IsWindowVisible(Form_Fog->GetHandle());
    EXPECT_EQ(SettingsHKForm->HotKeyEdit1->GetHotKey(), CtrlShiftF2);
    EXPECT_EQ(SettingsHKForm->RowState(0), THotKeyRowState::Set);
    // Centred on the main window.
    EXPECT_NEAR(SettingsHKForm->GetLeft() + SettingsHKForm->GetWidth() / 2, form->GetLeft() + form->GetWidth() / 2, 1);
    EXPECT_NEAR(SettingsHKForm->GetTop() + SettingsHKForm->GetHeight() / 2, form->GetTop() + form->GetHeight() / 2, 1);
    Pump(150ms);
    // The whole screen: the dialog, the overlay and the window under it.
    EXPECT_TRUE(qorn::testing::SaveScreenshot(qorn::testing::ScreenshotDir() / "main_window_hot_keys_dialog.png"));
    SettingsHKForm->CloseButton->Click();
  };
  SetTimer(nullptr, 0, 300, RunWhileOpen);
  const UINT_PTR guard = SetTimer(nullptr, 0, 15'000, AbortDialog);
  form->ProgramSettingsFrame->B_Open_GlobalHotKeys->Click();
  KillTimer(nullptr, guard);
  EXPECT_TRUE(sawDialog);
  EXPECT_FALSE(IsWindowVisible(SettingsHKForm->GetHandle()));
}

}  // namespace
