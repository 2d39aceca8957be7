// The key test of the program page with real key presses, the page alone over a
// program without its main window: its button starts and stops the test, each press
// the hook sees adds a row with its codes and modifiers, the list keeps the newest
// 15 and has room to show them all, and once stopped no key adds one.
// ctest-serial
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/keys/KeyEngine.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/program/QornProgram.h"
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
  std::unique_ptr<TQornProgram> program;  // outlives the page
  std::unique_ptr<TForm> form;
  TProgramSettingsFrame* page = nullptr;  // the form's
  HWND other = nullptr;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    form = std::make_unique<TForm>(nullptr);
    form->HandleNeeded();
    program->Start();
    program->LendWindow(form->GetHandle());
    program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(program->Language().SetLanguage(L"English"));
    page = CreateFrame<TProgramSettingsFrame>(form.get());
    page->SetParent(form.get());
    page->Use(program->PageServices());
    TranslateComponents(program->Language(), *page);
    page->ShowStateTexts();
    program->InstallHook();
    // Some other window has the keyboard; the unbound keys go there.
    other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 80, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(other));
  }
  void TearDown() override {
    if (other) DestroyWindow(other);
    program->TearDown();
    form.reset();
    SettingsFolder.clear();
    SettingsLoading = 0;
  }
  int Rows() const { return page->testtable->GetItems()->Count(); }
  std::wstring Cell(int row, int column) const {
    TListItem* item = page->testtable->GetItems()->Item(row);
    return column == 0 ? item->GetCaption() : item->SubItems()->Get(column - 1);
  }
};
}  // namespace

TEST_F(KeyTestList, RealKeysFillAtMostFifteenRowsWhileTheTestRuns) {
  const std::wstring start = page->FlatSpeedButton6->GetCaption();
  Press({VK_F13});
  Pump(100ms);
  EXPECT_EQ(Rows(), 0) << "nothing is listed before the test starts";

  page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  EXPECT_NE(page->FlatSpeedButton6->GetCaption(), start);
  EXPECT_EQ(page->FlatSpeedButton6->GetCaption(), program->Language().GetLngString(L"Str.CancelTest"));

  ASSERT_TRUE(program->HookInstalled());
  ASSERT_TRUE(program->Engine().KeyTestActive());
  // One key first, to read its row.
  Press({VK_F14});
  ASSERT_TRUE(PumpUntil([&] { return Rows() >= 1; }, 20s));
  EXPECT_EQ(Cell(0, 0), std::to_wstring(VK_F14));
  EXPECT_EQ(Cell(0, 3), L"") << "no modifier was held";
  Pump(200ms);
  EXPECT_EQ(Rows(), 1) << "a press is one row, not its key-down and its key-up";

  // Twenty presses: only the newest fifteen rows stay, the last key last.
  const std::vector<WORD> keys = {VK_F15, VK_F16, VK_F17, VK_F18, VK_F19, VK_F20, VK_F21, VK_F22, VK_F23, VK_F24,
                                  VK_F15, VK_F16, VK_F17, VK_F18, VK_F19, VK_F20, VK_F21, VK_F22, VK_F13};
  Press(keys);
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 15 && Cell(14, 0) == std::to_wstring(VK_F13); }, 20s)) << Rows();
  Pump(200ms);
  EXPECT_EQ(Rows(), 15);
  EXPECT_GE(SendMessageW(page->testtable->GetHandle(), LVM_GETCOUNTPERPAGE, 0, 0), 15) << "rows hidden below the list";

  page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  EXPECT_EQ(page->FlatSpeedButton6->GetCaption(), start);
  const std::wstring lastBefore = Cell(14, 0);
  Press({VK_F15, VK_F16});
  Pump(300ms);
  EXPECT_EQ(Rows(), 15);
  EXPECT_EQ(Cell(14, 0), lastBefore) << "a stopped test lists no key";
}
