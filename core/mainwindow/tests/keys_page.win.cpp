// The keys page inside the main window in this process, over a settings folder of
// its own: what needs the window itself. Every built action page fits the page's
// panel at each size the window takes, in both languages; the table and the history
// page as the window shows them; the profile and history pages close instead of the
// window and cover the whole page as the window grows. The page's own rules are
// tested on the frame alone (keys_frame.win.cpp).
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/mainwindow/ActionPages.h"
#include "core/mainwindow/FrameHist.h"
#include "core/keys/KeyNames.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/mainwindow/tests/KeysPageDriver.h"
#include "model/Settings.h"
#include "controls/extended/VyTabs.h"
#include "controls/visual/FlatSpinButton.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Dialogs.h"

namespace {

using namespace std::chrono_literals;

struct KeysPage : ::testing::Test, qorn::testing::TKeysPageDriver {
  qorn::testing::TempDir dir{"keyspage"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  qorn::testing::TRecordedMessages boxes;
  TDialogServiceOverride boxesOverride{boxes};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    form->SetBounds(60, 40, form->GetWidth(), form->GetHeight());  // as designed, placed where the shots see it
    form->VyPageControl1->SetActivePage(form->TabSheet1);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
    Drive(*form->KeysFrame, form->InputDialog(), program->Engine());
  }
  void TearDown() override {
    StopDriving();
    delete form;
    SettingsFolder.clear();
    ProfileModified = 0;
    if (program) program->Settings().Records() = TSettingsRecords{};
  }
  TKeyTable& edit() { return program->EditList(); }
  TKeyTable& live() { return engine().GlobalTable(); }
};

// Where a visible control reaches past its parent's client area, each one named with
// the chain of its parents; the controls of a hidden one are not shown.
void CollectOverhangs(const TWinControl& parent, const std::string& path, std::vector<std::string>& out) {
  const int width = parent.GetClientWidth(), height = parent.GetClientHeight();
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* control = parent.Controls(i);
    if (!control->GetVisible()) continue;
    const std::string name = path + "/" + std::string(control->Name().begin(), control->Name().end()) + ":" +
                             std::string(control->ClassName().begin(), control->ClassName().end());
    int left = control->GetLeft(), top = control->GetTop();
    int right = left + control->GetWidth(), bottom = top + control->GetHeight();
    // Parked out of sight above or left of the area (the tab row's scroller until a row
    // grows too long): nothing a layout pushes there.
    if (right <= 0 || bottom <= 0) continue;
    // The spin edit lays its button one pixel into its own border, as designed; the
    // button's last column is empty (its two halves overlap by one), so what is drawn,
    // the halves, must fit.
    if (const auto* spin = dynamic_cast<const Flat::TSpinButton*>(control); spin && spin->ControlCount() > 0) {
      right = left, bottom = top;
      for (int k = 0; k < spin->ControlCount(); ++k) {
        const TControl* half = spin->Controls(k);
        right = std::max(right, control->GetLeft() + half->GetLeft() + half->GetWidth());
        bottom = std::max(bottom, control->GetTop() + half->GetTop() + half->GetHeight());
      }
    }
    if (left < 0 || top < 0 || right > width || bottom > height)
      out.push_back(name + " at (" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) +
                    "," + std::to_string(bottom) + ") in " + std::to_string(width) + "x" + std::to_string(height));
    if (const auto* inner = dynamic_cast<const TWinControl*>(control)) CollectOverhangs(*inner, name, out);
  }
}

void CollectPageControls(const TWinControl& parent, std::vector<Vy::TVyPageControl*>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (auto* pages = dynamic_cast<Vy::TVyPageControl*>(parent.Controls(i))) out.push_back(pages);
    if (const auto* inner = dynamic_cast<const TWinControl*>(parent.Controls(i))) CollectPageControls(*inner, out);
  }
}

// The overhangs of what the panel shows, on every tab of the page's tab sheets.
std::vector<std::string> PanelOverhangs(TWinControl& panel, TWinControl& page) {
  std::vector<std::string> out;
  CollectOverhangs(panel, "", out);
  std::vector<Vy::TVyPageControl*> tabs;
  CollectPageControls(page, tabs);
  for (Vy::TVyPageControl* control : tabs) {
    Vy::TVyTabSheet* shown = control->GetActivePage();
    for (int i = 0; i < control->GetPageCount(); ++i) {
      if (control->GetPage(i) == shown) continue;
      control->SetActivePageIndex(i);
      CollectOverhangs(panel, "", out);
    }
    control->SetActivePage(shown);
  }
  return out;
}

// Each built page inside the main window's panel, in both languages, at the smallest
// size the window takes, as designed and large: no control of it, however deep,
// reaches past the panel or the control it sits in. A shot of each is there to look at.
TEST_F(KeysPage, EveryBuiltPageFitsThePanelAtEverySizeInBothLanguages) {
  // The test program has no "lang" folder beside it: the shipped files are used.
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  const TSizeConstraints& limits = *form->GetConstraints();
  ASSERT_GT(limits.GetMinWidth(), 0) << "the window has a smallest size";
  ASSERT_GT(limits.GetMinHeight(), 0);
  struct Size {
    const char* name;
    int width, height;
  };
  const Size sizes[] = {{"smallest", 100, 100},  // the window stops at its limits
                        {"designed", form->GetWidth(), form->GetHeight()},
                        {"large", 1240, 960}};
  for (const Size& size : sizes) {
    form->SetBounds(20, 20, size.width, size.height);
    Pump(20ms);
    EXPECT_EQ(form->GetWidth(), std::max(size.width, limits.GetMinWidth())) << size.name;
    EXPECT_EQ(form->GetHeight(), std::max(size.height, limits.GetMinHeight())) << size.name;
    // "What's new?" keeps to the right corner, as wide as the window is.
    EXPECT_EQ(keysPage->FlatSpeedButton1->GetLeft() + keysPage->FlatSpeedButton1->GetWidth(),
              keysPage->KeysButtons->GetClientWidth() - 6)
        << size.name;
    const std::string sizeName = size.name;
    for (const wchar_t* language : {L"English", L"Russian"}) {
      ASSERT_TRUE(program->SetLanguage(language));
      const std::string languageName(language, language + std::wcslen(language));
      for (const TActionType& page : ActionCatalog()) {
        if (!page.MakeFrame) continue;
        SCOPED_TRACE(sizeName + " window, " + languageName + " page " + std::to_string(page.PageCode));
        Item(page.Group, page.Item)->Click();
        TActionFrame* frame = form->Pages().ActionFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetParent(), keysPage->FlatPanel1);
        for (const std::string& overhang : PanelOverhangs(*keysPage->FlatPanel1, *frame)) ADD_FAILURE() << overhang;
        // The designed size in both languages, the large one in the longer Russian texts
        // (the smallest is the designed one).
        if (sizeName == "designed" || (sizeName == "large" && languageName == "Russian")) {
          const auto shot = qorn::testing::ScreenshotDir() / ("main_window_page_" + std::to_string(page.PageCode) +
                                                              "_" + languageName + "_" + sizeName + ".png");
          EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot));
        }
      }
    }
  }
}

TEST_F(KeysPage, TheTableShowsTheLiveGlobalProfile) {
  AddKey(VK_F13, L"Mail");
  AddKey(VK_F14, L"Tool");
  edit().Slots[1].ActionCode = live().Slots[1].ActionCode = 110;
  Select(1);
  keysPage->MainActnList->Click();
  ASSERT_TRUE(keysPage->GridView1->GetVisible());
  HWND table = keysPage->GridView1->GetHandle();
  ASSERT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), 2);
  auto cell = [&](int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(table, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return std::wstring(text);
  };
  EXPECT_EQ(cell(0, 1), L"Mail");
  EXPECT_EQ(cell(1, 0), keyname(VK_F14, 0x64, NoModifiers, false));
  EXPECT_EQ(cell(1, 2), program->Language().GetLngString(L"Groups.Group26") + L"->" + program->Language().GetLngString(L"Str.Ext_Tabl_110"));
  EXPECT_EQ(keysPage->GridView1->GetItemIndex(), 1);
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* language : {L"Russian", L"English"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    form->KeyListPage().RefreshTableIfShown();
    EXPECT_EQ(qorn::testing::CutColumnCaptions(table), std::vector<std::wstring>{}) << StringToAnsi(language);
    const std::filesystem::path shot =
        qorn::testing::ScreenshotDir() / ("keys_page_table_" + StringToAnsi(language) + ".png");
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot));
  }
  // Another profile being edited: the table still shows the live one.
  EditedProfile = "Other";
  keysPage->keys->GetItems()->Clear();
  form->KeyListPage().RefreshTableIfShown();
  EXPECT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), 2);
  EditedProfile = ActiveGlobalProfile;
  keysPage->MainActnList->Click();
  EXPECT_FALSE(keysPage->GridView1->GetVisible());
}

TEST_F(KeysPage, TheProfilePageHoldsTheProfileManager) {
  keysPage->MainActnProfile->Click();
  TFrameProfile* profiles = form->Pages().ProfileFrame();
  ASSERT_NE(profiles, nullptr);
  EXPECT_EQ(profiles->GetParent(), keysPage->pfp);
  EXPECT_TRUE(IsWindowVisible(profiles->GetHandle()));
  bool canClose = true;
  form->FormCloseQuery(form, canClose);
  EXPECT_FALSE(IsWindowVisible(keysPage->pfp->GetHandle()));
  // Opened again: the same page, shown again.
  keysPage->MainActnProfile->Click();
  EXPECT_EQ(form->Pages().ProfileFrame(), profiles);
  EXPECT_TRUE(IsWindowVisible(profiles->GetHandle()));
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    Pump(50ms);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        form->GetHandle(), qorn::testing::ScreenshotDir() / ("profile_page_" + StringToAnsi(language) + ".png")));
  }
}

TEST_F(KeysPage, TheProfilePageStaysAWholePageOverTheTableAndFollowsTheWindow) {
  AddKey(VK_F13, L"One");
  keysPage->MainActnSave->Click();
  // Keys, then the table, then the profiles.
  keysPage->MainActnList->Click();
  ASSERT_TRUE(keysPage->GridView1->GetVisible());
  keysPage->MainActnProfile->Click();
  TFrameProfile* profiles = form->Pages().ProfileFrame();
  ASSERT_NE(profiles, nullptr);
  const auto onTop = [&] {
    // What the user sees in the middle of the keys page: a window of the profile page.
    RECT r{};
    GetWindowRect(keysPage->pfp->GetHandle(), &r);
    HWND there = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return there == keysPage->pfp->GetHandle() || IsChild(keysPage->pfp->GetHandle(), there);
  };
  EXPECT_TRUE(onTop()) << "the table is over the profile manager";
  // The live table changes while the page is open (a profile activated): still the page.
  program->LoadLiveGlobalProfile(ProfileState.ActiveGlobalProfile);
  form->KeyListPage().RefreshTableIfShown();
  EXPECT_TRUE(onTop());
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == profiles->GetHandle() || IsChild(profiles->GetHandle(), focus)) << "the keys go to the page";

  // A bigger window: the page still covers all the keys page above its buttons,
  // which stay there to be used.
  form->SetBounds(form->GetLeft(), form->GetTop(), form->GetWidth() + 120, form->GetHeight() + 80);
  Pump(50ms);
  EXPECT_EQ(keysPage->pfp->GetWidth(), form->TabSheet1->GetClientWidth());
  EXPECT_EQ(keysPage->pfp->GetHeight() + keysPage->KeysButtons->GetHeight(), form->TabSheet1->GetClientHeight());
  EXPECT_TRUE(IsWindowVisible(keysPage->MainActnProfile->GetHandle()));

  // Closed, the keys page is whole again: its buttons and the table it showed.
  form->freecur();
  EXPECT_FALSE(keysPage->pfp->GetVisible());
  EXPECT_TRUE(IsWindowVisible(keysPage->MainActnAdd->GetHandle()));
  EXPECT_TRUE(keysPage->GridView1->GetVisible());
}

TEST_F(KeysPage, TheHistoryAndProfilePagesCloseInsteadOfTheWindow) {
  keysPage->FlatSpeedButton1->Click();
  EXPECT_EQ(form->CurrentPage(), HistoryPageCode);
  ASSERT_NE(form->Pages().HistoryFrame(), nullptr);
  EXPECT_TRUE(IsWindowVisible(keysPage->pfp->GetHandle()));
  if (!program->Language().IsRusLang()) {
    EXPECT_EQ(form->Pages().HistoryFrame()->HistoryMemo->GetLines()->Get(0), HistoryNotInEnglish);
  }
  bool canClose = true;
  form->FormCloseQuery(form, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(form->CurrentPage(), 0);
  EXPECT_FALSE(IsWindowVisible(keysPage->pfp->GetHandle()));

  keysPage->MainActnProfile->Click();
  EXPECT_EQ(form->CurrentPage(), ProfilePageCode);
  EXPECT_TRUE(IsWindowVisible(keysPage->pfp->GetHandle()));
  form->FormCloseQuery(form, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(form->CurrentPage(), 0);

  keysPage->FlatSpeedButton1->Click();
  form->Pages().HistoryFrame()->CloseHistory->Click();
  EXPECT_EQ(form->CurrentPage(), 0);
  EXPECT_FALSE(IsWindowVisible(keysPage->pfp->GetHandle()));
}

// Opened first in a maximised window, and the window made normal and maximised
// again while it is open: the page fills the window, its text to the right edge and
// its button in the corner.
TEST_F(KeysPage, TheHistoryPageFillsAMaximisedWindow) {
  const auto fillsTheWindow = [&](const char* when) {
    TFrameHist& page = *form->Pages().HistoryFrame();
    const TRect room = keysPage->pfp->GetClientRect();
    EXPECT_GE(page.GetWidth(), room.Width() - 4) << when;
    EXPECT_GE(page.GetHeight(), room.Height() - 4) << when;
    EXPECT_EQ(page.HistoryMemo->GetLeft() + page.HistoryMemo->GetWidth(), page.GetClientWidth() - 8) << when;
    EXPECT_EQ(page.CloseHistory->GetLeft() + page.CloseHistory->GetWidth(), page.GetClientWidth() - 8) << when;
    EXPECT_EQ(page.CloseHistory->GetTop() + page.CloseHistory->GetHeight(), page.GetClientHeight() - 8) << when;
  };
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(program->SetLanguage(L"English"));
  SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(200ms);
  keysPage->FlatSpeedButton1->Click();
  Pump(200ms);
  ASSERT_NE(form->Pages().HistoryFrame(), nullptr);
  EXPECT_EQ(form->Pages().HistoryFrame()->HistoryMemo->GetLines()->Get(0), HistoryNotInEnglish);
  fillsTheWindow("opened maximised");
  // The window reaches past the screen's edges when maximised: the page itself is read.
  EXPECT_TRUE(qorn::testing::SaveWindowShot(keysPage->pfp->GetHandle(),
                                            qorn::testing::ScreenshotDir() / "history_page_English_maximised.png"));
  SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(200ms);
  fillsTheWindow("made normal");
  SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(200ms);
  fillsTheWindow("maximised again");
  SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(100ms);
}

TEST_F(KeysPage, TheHistoryPageReadsTheShippedHistoryInRussianAndTheFixedLineInEnglish) {
  // The program folder as the dist target lays it out: "history.txt" beside the program.
  const std::filesystem::path programFolder = dir.path() / "program";
  std::filesystem::create_directories(programFolder);
  std::filesystem::copy_file(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "history.txt",
                             programFolder / "history.txt");
  program->ProgramFolder = programFolder;
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");

  ASSERT_TRUE(program->SetLanguage(L"Russian"));
  keysPage->FlatSpeedButton1->Click();
  TStrings& memo = *form->Pages().HistoryFrame()->HistoryMemo->GetLines();
  ASSERT_GE(memo.Count(), 3);
  EXPECT_EQ(memo.Get(0), L"Qorn v1.3.5") << "the history of the version the window names";
  EXPECT_EQ(memo.Get(2), L"Что нового в этой версии:") << "read in its own encoding, whatever the system's code page";
  Pump(100ms);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "history_page_Russian.png"));
  form->Pages().HistoryFrame()->CloseHistory->Click();

  ASSERT_TRUE(program->SetLanguage(L"English"));
  keysPage->FlatSpeedButton1->Click();
  ASSERT_EQ(memo.Count(), 1);
  EXPECT_EQ(memo.Get(0), HistoryNotInEnglish);
  form->Pages().HistoryFrame()->CloseHistory->Click();
}

}  // namespace
