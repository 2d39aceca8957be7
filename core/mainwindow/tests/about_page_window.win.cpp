// The about page in the main window of this process, over a settings folder of its
// own: the window's language reaches the page (its texts in both languages), and
// the tray's "About" item turns to it. The page's own behaviour is tested on the
// page alone (about_frame.win.cpp).
// ctest-lock: main-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/mainwindow/MainWindow.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path LangFolder = fs::path(QORN_SOURCE_DIR) / "data" / "lang";

struct AboutPageForm : ::testing::Test {
  qorn::testing::TempDir dir{"aboutpage"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    form = CreateForm<TMainForm>(Application, *program);
    ASSERT_EQ(MainForm, form);
    // The test program has no "lang" folder beside it: the shipped files are used.
    program->Language() = TLanguage(LangFolder);
  }
  void TearDown() override {
    delete form;
    SettingsFolder.clear();
  }
  void ShowAboutPage() {
    form->VyPageControl1->SetActivePage(form->TabSheet3);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
    Pump(100ms);
  }
};

TEST_F(AboutPageForm, ThePageShowsTheVersionTheDateAndTheThanksInTheLanguage) {
  ASSERT_NE(form->AboutFrame, nullptr);
  const TAboutFrame& page = *form->AboutFrame;
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(language));
    ASSERT_TRUE(form->SetLanguage(language));
    const bool russian = std::wstring(language) == L"Russian";
    EXPECT_EQ(page.L_AboutVer->GetCaption(), L"Qorn v1.3.5 Public Edition");
    EXPECT_EQ(page.L_BuldDate->GetCaption(), L"23.11.2015");
    EXPECT_EQ(page.L_MainVersion->GetCaption(), L"Qorn v1.3.5");
    EXPECT_EQ(page.TranslateInfoLabel->GetCaption(), program->Language().TranslatorInfo());
    EXPECT_EQ(page.AboutMemo->GetText(), AboutText(russian));
    EXPECT_EQ(page.B_Donate->GetCaption(), russian ? L"Пожертвование" : L"Donate");
    // No address is published: no link that leads nowhere.
    EXPECT_FALSE(page.wwww->GetVisible());
    EXPECT_FALSE(page.mail->GetVisible());
    ShowAboutPage();
    EXPECT_EQ(page.Label_clicks->GetCaption(), program->KeyPressText());
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        form->GetHandle(), qorn::testing::ScreenshotDir() / ("about_page_" + StringToAnsi(language) + ".png")));
  }
}

// (Showing the window is the tray's, for the application's main window: that is
// Qorn.exe's, not this test's.)
TEST_F(AboutPageForm, TheTrayAboutItemTurnsToTheAboutPage) {
  form->VyPageControl1->SetActivePage(form->TabSheet1);
  form->N8Click(nullptr);
  EXPECT_EQ(form->VyPageControl1->GetActivePage(), form->TabSheet3);
}
}  // namespace
