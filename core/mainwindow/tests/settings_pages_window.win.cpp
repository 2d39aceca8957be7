// The three settings pages over the program's services, each in a window of the
// test as it shows in its sheet of the main window: the lists they hold take the
// language's names (the gradient directions), and a screenshot of each page in
// English and in Russian. That the main window names the colours of their colour
// lists is language_switch.win.cpp's; their rules are settings_pages.win.cpp's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/visual/TFlatColorComboBoxUnit.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/DisplaySettingsFrame.h"
#include "core/mainwindow/PopupSettingsFrame.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/mainwindow/tests/PageWindow.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct SettingsPagesWindow : ::testing::Test {
  qorn::testing::TempDir dir{"settingspageswindow"};
  std::unique_ptr<TQornProgram> program;  // outlives the pages
  std::unique_ptr<TForm> windows[3];
  TSettingsFrame* pages[3]{};  // each its window's
  TAppliedSettings applied;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    for (int i = 0; i < 3; ++i) {
      windows[i] = qorn::testing::NewPageWindow(L"settings page " + std::to_wstring(i));
    }
    pages[0] = &qorn::testing::MakePageIn<TProgramSettingsFrame>(*windows[0]);
    pages[1] = &qorn::testing::MakePageIn<TDisplaySettingsFrame>(*windows[1]);
    pages[2] = &qorn::testing::MakePageIn<TPopupSettingsFrame>(*windows[2]);
    applied = qorn::testing::StartProgramFor(*program, *windows[0]);
    ASSERT_TRUE(applied.FirstRun);
    program->SkinFolder = fs::path(QORN_BINARY_DIR) / "generated" / "skins";
    program->Language() = TLanguage(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
    for (TSettingsFrame* page : pages) {
      page->Use(program->PageServices());
      page->ApplyStoredSettings(applied.FirstRun);
    }
    Program().LoadLanguageList();
  }
  void TearDown() override {
    for (auto& window : windows) window.reset();
    program->Settings().Records() = TSettingsRecords{};
    program->TearDown();
    program.reset();
    SettingsFolder.clear();
    SettingsLoading = 0;
  }
  TProgramSettingsFrame& Program() { return *dynamic_cast<TProgramSettingsFrame*>(pages[0]); }
  // A change of language as the main window makes it for these pages: the list
  // shows the language, the pages are worded again, then their texts that show a
  // state, and the colour lists name their colours.
  void SetLanguage(const wchar_t* name) {
    ASSERT_TRUE(program->SetLanguage(name));
    Program().ShowLanguage(name);
    std::vector<std::wstring> colours;
    for (const wchar_t* colour :
         {L"Black", L"Maroon", L"Green", L"Olive", L"Navy", L"Purple", L"Teal", L"Gray", L"Silver", L"Red", L"Lime",
          L"Yellow", L"Blue", L"Fuchsia", L"Aqua", L"White", L"Other"})
      colours.push_back(program->Language().GetLngString(std::wstring(L"Str.Color") + colour));
    for (TSettingsFrame* page : pages) {
      TranslateComponents(program->Language(), *page);
      page->ShowStateTexts();
      for (int i = 0; i < page->ComponentCount(); ++i)
        if (auto* list = dynamic_cast<Flat::TFlatColorComboBox*>(page->Components(i))) list->SetColorNames(colours);
    }
  }
  template <class T>
  T& Control(TComponent& page, const wchar_t* name) {
    auto* c = dynamic_cast<T*>(page.FindComponent(name));
    if (!c) throw std::runtime_error("no control " + StringToAnsi(name));
    return *c;
  }
};

TEST_F(SettingsPagesWindow, ScreenshotsOfEachPageInEnglishAndRussian) {
  for (int page = 0; page < 3; ++page) windows[page]->Show();
  dynamic_cast<TPopupSettingsFrame*>(pages[2])->Shown();  // as its sheet shows it
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SetLanguage(language);
    const bool russian = std::wstring(language) == L"Russian";
    EXPECT_EQ(Control<TCustomComboBox>(*pages[2], L"popupcolorgroundgradientdirection").GetItems()->Get(0),
              russian ? L"По горизонтали от краёв" : L"Horizontal, from the edges");
    for (int page = 0; page < 3; ++page) {
      Pump(200ms);
      const fs::path shot = qorn::testing::ScreenshotDir() /
                            ("settings_frame" + std::to_string(page) + "_" + StringToAnsi(language) + ".png");
      EXPECT_TRUE(qorn::testing::SaveWindowShot(windows[page]->GetHandle(), shot)) << shot;
    }
  }
}

}  // namespace
