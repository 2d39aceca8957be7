// The key test of the settings page with real key presses: its button starts and
// stops the test, each key the hook sees adds a row with its codes and modifiers,
// the list keeps the newest 15, and once stopped no key adds one.
// ctest-lock: main-window
// ctest-serial
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mainwindow/MainWindow.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {
using namespace std::chrono_literals;

void Press(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD vk : keys)
    for (bool up : {false, true}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = vk;
      in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      inputs.push_back(in);
    }
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

struct KeyTestList : ::testing::Test {
  qorn::testing::TempDir dir{"keytestlist"};
  // A first run offers the language and the plug-ins; the chooser is answered.
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;
  HWND other = nullptr;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    form = CreateForm<TMainForm>(Application, *program);
    ASSERT_EQ(MainForm, form);
    form->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(form->SetLanguage(L"English"));
    // Some other window has the keyboard; the unbound keys go there.
    other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 80, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(other));
  }
  void TearDown() override {
    if (other) DestroyWindow(other);
    delete form;
    SettingsFolder.clear();
  }
  int Rows() const { return form->testtable->GetItems()->Count(); }
  std::wstring Cell(int row, int column) const {
    TListItem* item = form->testtable->GetItems()->Item(row);
    return column == 0 ? item->GetCaption() : item->SubItems()->Get(column - 1);
  }
};
}  // namespace

TEST_F(KeyTestList, RealKeysFillAtMostFifteenRowsWhileTheTestRuns) {
  const std::wstring start = form->FlatSpeedButton6->GetCaption();
  Press({VK_F13});
  Pump(100ms);
  EXPECT_EQ(Rows(), 0) << "nothing is listed before the test starts";

  form->FlatSpeedButton6Click(form->FlatSpeedButton6);
  EXPECT_NE(form->FlatSpeedButton6->GetCaption(), start);
  EXPECT_EQ(form->FlatSpeedButton6->GetCaption(), form->GetLngString(L"Str.CancelTest"));

  ASSERT_TRUE(form->Program().HookInstalled());
  ASSERT_TRUE(form->Engine().KeyTestActive());
  // One key first, to read its row.
  Press({VK_F14});
  ASSERT_TRUE(PumpUntil([&] { return Rows() >= 1; }, 20s));
  EXPECT_EQ(Cell(0, 0), std::to_wstring(VK_F14));
  EXPECT_EQ(Cell(0, 3), L"") << "no modifier was held";

  // Twenty key events and more: only the newest fifteen rows stay, the last key last.
  const std::vector<WORD> keys = {VK_F15, VK_F16, VK_F17, VK_F18, VK_F19, VK_F20, VK_F21, VK_F22, VK_F23, VK_F13};
  Press(keys);
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 15 && Cell(14, 0) == std::to_wstring(VK_F13); }, 20s)) << Rows();
  Pump(200ms);
  EXPECT_EQ(Rows(), 15);

  form->FlatSpeedButton6Click(form->FlatSpeedButton6);
  EXPECT_EQ(form->FlatSpeedButton6->GetCaption(), start);
  const std::wstring lastBefore = Cell(14, 0);
  Press({VK_F15, VK_F16});
  Pump(300ms);
  EXPECT_EQ(Rows(), 15);
  EXPECT_EQ(Cell(14, 0), lastBefore) << "a stopped test lists no key";
}
