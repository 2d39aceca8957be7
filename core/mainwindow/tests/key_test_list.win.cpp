// The key test of the program page with real key presses, the page alone over a
// program without its main window: its button starts and stops the test, each key
// event the hook sees (a press, a release) adds a row with its codes, its name (a
// modifier by its own), its modifiers and whether it went down or up, in the
// language of the windows; the list keeps the newest 15 and has room to show them
// all, and once stopped no key adds one. Keys are typed through the X server into
// another window, as a keyboard's keys come.
// ctest-serial
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/keys/KeyEngine.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/KeyTestList.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/mainwindow/tests/PageWindow.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/Clock.h"
#include "vcl/System.h"

namespace {
using namespace std::chrono_literals;

struct KeyTestList : ::testing::Test {
  qorn::testing::TempDir dir{"keytestlist"};
  // The list's refresh (at most every TKeyTestList::RefreshMs) follows the test's clock.
  TManualClock clock;
  TClockOverride useClock{clock};
  std::unique_ptr<TQornProgram> program;  // outlives the page
  std::unique_ptr<TForm> form;
  TProgramSettingsFrame* page = nullptr;  // the form's
  HWND other = nullptr;

  void SetUp() override {
    ASSERT_EQ(qorn::testing::XKeysUnavailable(), "");
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    form = qorn::testing::NewPageWindow(L"key test");
    page = &qorn::testing::MakePageIn<TProgramSettingsFrame>(*form);
    form->HandleNeeded();
    program->Start();
    program->LendWindow(form->GetHandle());
    program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(program->Language().SetLanguage(L"English"));
    page->Use(program->PageServices());
    TranslateComponents(program->Language(), *page);
    page->ShowStateTexts();
    program->InstallHook();
    // Some other window has the keyboard; the unbound keys go there.
    other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 80, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(other));
    ASSERT_TRUE(qorn::testing::PutXKeyboardFocusOn(other)) << qorn::testing::XKeysError();
  }
  void TearDown() override {
    if (other) DestroyWindow(other);
    program->TearDown();
    form.reset();
    SettingsFolder.clear();
    SettingsLoading = 0;
  }
  void TearDownKeys() {
    // A key a failed test left down stays down for the tests after it.
    for (const char* key : {"Shift_L", "Control_L"}) qorn::testing::XKeyUp(key);
  }
  int Rows() const { return page->testtable->GetItems()->Count(); }
  std::wstring Cell(int row, int column) const {
    TListItem* item = page->testtable->GetItems()->Item(row);
    if (column == 0) return item->GetCaption();
    return column - 1 < item->SubItems()->Count() ? item->SubItems()->Get(column - 1) : L"(none)";
  }
  // Code, second code, key, modifiers, button, down or up.
  std::vector<std::wstring> Row(int row) const {
    std::vector<std::wstring> cells;
    for (int column = 0; column < 6; ++column) cells.push_back(Cell(row, column));
    return cells;
  }
  std::vector<std::vector<std::wstring>> LastRows(int n) const {
    std::vector<std::vector<std::wstring>> rows;
    for (int row = std::max(0, Rows() - n); row < Rows(); ++row) rows.push_back(Row(row));
    return rows;
  }
  // The keys let go of in `keys`: each key of a chord ("ctrl+F5") once.
  static int Releases(const std::vector<std::string>& keys) {
    int releases = 0;
    for (const std::string& key : keys) releases += 1 + static_cast<int>(std::count(key.begin(), key.end(), '+'));
    return releases;
  }
  // Typed through X; then waits until the list shows every row these keys make, and
  // none of them is still to come. The engine counts a key press at each release after
  // it gave the list that release's row (and every row before it): once the count has
  // grown by the keys' releases, the list was given all of them. The list shows rows
  // given while it refreshed less than RefreshMs ago when its timer fires, on the
  // test's clock: moved past it, the list shows what it was given.
  bool Type(const std::vector<std::string>& keys) {
    const std::int32_t counted = program->KeyPressCount() + Releases(keys);
    if (!qorn::testing::XPressKeys(keys)) return false;
    if (!PumpUntil([&] { return program->KeyPressCount() >= counted; }, 20s)) return false;
    clock.Advance(TKeyTestList::RefreshMs);
    return PumpDueTimers();
  }
};
}  // namespace

TEST_F(KeyTestList, EveryKeyEventIsARowAndTheNewestFifteenStayWhileTheTestRuns) {
  const std::wstring start = page->FlatSpeedButton6->GetCaption();
  ASSERT_TRUE(Type({"F5"}));
  EXPECT_EQ(Rows(), 0) << "nothing is listed before the test starts";

  page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  EXPECT_NE(page->FlatSpeedButton6->GetCaption(), start);
  EXPECT_EQ(page->FlatSpeedButton6->GetCaption(), program->Language().GetLngString(L"Str.CancelTest"));
  ASSERT_TRUE(program->HookInstalled());
  ASSERT_TRUE(program->Engine().KeyTestActive());

  using Rows_ = std::vector<std::vector<std::wstring>>;
  // A key pressed and let go: its press and its release, a row each, told apart.
  ASSERT_TRUE(Type({"F5"}));
  EXPECT_EQ(LastRows(15), (Rows_{{L"116", L"63", L"F5", L"", L"", L"down"}, {L"116", L"63", L"F5", L"", L"", L"up"}}));
  // A modifier tapped, named as itself: held at its press, no longer at its release.
  ASSERT_TRUE(Type({"Shift_L"}));
  EXPECT_EQ(LastRows(2), (Rows_{{L"160", L"42", L"LShift", L"LShift ", L"", L"down"},
                                {L"160", L"42", L"LShift", L"", L"", L"up"}}));
  // A chord: four events (xdotool lets Ctrl go first).
  ASSERT_TRUE(Type({"ctrl+F5"}));
  EXPECT_EQ(LastRows(4), (Rows_{{L"162", L"29", L"LCtrl", L"LCtrl ", L"", L"down"},
                                {L"116", L"63", L"F5", L"LCtrl ", L"", L"down"},
                                {L"162", L"29", L"LCtrl", L"", L"", L"up"},
                                {L"116", L"63", L"F5", L"", L"", L"up"}}));
  EXPECT_EQ(Rows(), 8);

  // Ten more presses (letters, into the other window), twenty events: only the
  // newest fifteen rows stay, the last key's release last.
  ASSERT_TRUE(Type({"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"}));
  EXPECT_EQ(Rows(), 15);
  EXPECT_EQ(Cell(14, 2), L"P");
  EXPECT_EQ(Cell(13, 2), L"P");
  EXPECT_EQ(Cell(0, 2), L"E") << "the release of E is the oldest row kept";
  EXPECT_GE(SendMessageW(page->testtable->GetHandle(), LVM_GETCOUNTPERPAGE, 0, 0), 15) << "rows hidden below the list";

  page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  EXPECT_EQ(page->FlatSpeedButton6->GetCaption(), start);
  const Rows_ before = LastRows(15);
  ASSERT_TRUE(Type({"a", "s"}));
  EXPECT_EQ(LastRows(15), before) << "a stopped test lists no key";
  TearDownKeys();
}

TEST_F(KeyTestList, ScreenshotsOfTheRowsInEnglishAndRussian) {
  // The page as the main window shows it: its boxes set from the stored settings.
  page->ApplyStoredSettings(qorn::testing::ApplyAsAtStart(*program).FirstRun);
  form->Show();
  // The other window, which the keys go to, beside the page.
  SetWindowPos(other, nullptr, form->GetWidth() + 20, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(qorn::testing::PutXKeyboardFocusOn(other)) << qorn::testing::XKeysError();
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->Language().SetLanguage(language));
    page->ShowLanguage(language);
    TranslateComponents(program->Language(), *page);
    page->ShowStateTexts();
    // The rows are worded as they come: a test started in this language.
    page->FlatSpeedButton6Click(page->FlatSpeedButton6);
    ASSERT_TRUE(Type({"F5", "Shift_L", "ctrl+F6", "a"}));
    ASSERT_EQ(Rows(), 10);
    EXPECT_EQ(page->FlatSpeedButton6->GetCaption(), program->Language().GetLngString(L"Str.CancelTest"));
    const std::wstring down = program->Language().GetLngString(L"Str.KeyTestDown");
    const std::wstring up = program->Language().GetLngString(L"Str.KeyTestUp");
    EXPECT_EQ(down, std::wstring(language) == L"Russian" ? L"нажата" : L"down");
    EXPECT_EQ(up, std::wstring(language) == L"Russian" ? L"отпущена" : L"up");
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"116", L"63", L"F5", L"", L"", down}));
    EXPECT_EQ(Row(3), (std::vector<std::wstring>{L"160", L"42", L"LShift", L"", L"", up}));
    // The column that says it stands beside the key's.
    std::vector<int> order(6);
    SendMessageW(page->testtable->GetHandle(), LVM_GETCOLUMNORDERARRAY, order.size(),
                 reinterpret_cast<LPARAM>(order.data()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 5, 3, 4}));
    EXPECT_EQ(qorn::testing::CutColumnCaptions(page->testtable->GetHandle()), std::vector<std::wstring>{})
        << StringToAnsi(language);
    const auto shot = qorn::testing::ScreenshotDir() / ("key_test_rows_" + StringToAnsi(language) + ".png");
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot)) << shot;
    page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  }
  TearDownKeys();
}

// Rows listed before the language changes are worded again in the new one: no row
// keeps the old language's "down" or "up" beside the new ones.
TEST_F(KeyTestList, RowsListedBeforeALanguageSwitchAreWordedInTheNewOne) {
  page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  ASSERT_TRUE(Type({"F5"}));
  ASSERT_EQ(LastRows(15), (std::vector<std::vector<std::wstring>>{{L"116", L"63", L"F5", L"", L"", L"down"},
                                                                  {L"116", L"63", L"F5", L"", L"", L"up"}}));
  ASSERT_TRUE(program->SetLanguage(L"Russian"));
  const std::wstring down = program->Language().GetLngString(L"Str.KeyTestDown");
  const std::wstring up = program->Language().GetLngString(L"Str.KeyTestUp");
  ASSERT_NE(down, L"down");
  const auto worded = [&] { return Rows() == 2 && Cell(0, 5) == down && Cell(1, 5) == up; };
  EXPECT_TRUE(PumpUntil(
      [&] {
        clock.Advance(TKeyTestList::RefreshMs);
        PumpDueTimers();
        return worded();
      },
      5s))
      << StringToAnsi(Cell(0, 5)) << " " << StringToAnsi(Cell(1, 5));
  TranslateComponents(program->Language(), *page);
  page->ShowStateTexts();
  form->Show();
  const auto shot = qorn::testing::ScreenshotDir() / "key_test_rows_switched_to_Russian.png";
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot)) << shot;
  page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  TearDownKeys();
}
