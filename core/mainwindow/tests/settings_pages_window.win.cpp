// The settings pages in the main window of this process: the lists they hold take
// the language's names (the gradient directions, the colours, each colour kept),
// and a screenshot of each page in English and in Russian.
// ctest-lock: main-window
// ctest-lock: task-scheduler
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/visual/TFlatColorComboBoxUnit.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct SettingsPagesWindow : ::testing::Test {
  qorn::testing::TempDir dir{"settingspageswindow"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
  }
  void TearDown() override {
    // The window may have built the log-on task its autorun box names.
    // Only a scheduler that answered can have built one: asked unready, the removal
    // would be put off to the next start with a box that waits for an answer.
    if (form && program->Autorun().SchedulerAvailable()) program->Autorun().RemoveLogonTask();
    delete form;
    SettingsFolder.clear();
    SettingsLoading = 0;
    SettingsRecords = TSettingsRecords{};
  }
  template <class T>
  T& Control(TComponent& page, const wchar_t* name) {
    auto* c = dynamic_cast<T*>(page.FindComponent(name));
    if (!c) throw std::runtime_error("no control " + StringToAnsi(name));
    return *c;
  }
};

TEST_F(SettingsPagesWindow, ScreenshotsOfEachPageInEnglishAndRussian) {
  program->SkinFolder = fs::path(QORN_BINARY_DIR) / "generated" / "skins";
  program->Language() = TLanguage(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
  form->SetPosition(poDesigned);
  form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
  form->Show();
  form->VyPageControl1->SetActivePage(form->TabSheet2);
  TPopupSettingsFrame& popup = *form->PopupSettingsFrame;
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    const bool russian = std::wstring(language) == L"Russian";
    // The lists the language names too: the gradient directions and the colours.
    EXPECT_EQ(Control<TCustomComboBox>(popup, L"popupcolorgroundgradientdirection").GetItems()->Get(0),
              russian ? L"По горизонтали от краёв" : L"Horizontal, from the edges");
    for (TComponent* page : {static_cast<TComponent*>(form->DisplaySettingsFrame), static_cast<TComponent*>(&popup)}) {
      auto& colours = Control<Flat::TFlatColorComboBox>(*page, page == &popup ? L"popupcolorground" : L"osd2fc");
      EXPECT_EQ(colours.GetItems()->Get(0), russian ? L"Чёрный" : L"Black");
      EXPECT_EQ(colours.GetItems()->Get(Flat::kFlatColorOtherIndex), russian ? L"Другой..." : L"Other...");
      EXPECT_EQ(colours.ColorAt(0), clBlack) << "renamed, the lines keep their colours";
    }
    for (int page = 0; page < 3; ++page) {
      form->VyPageControl2->SetActivePageIndex(page);
      form->VyPageControl2Change(form->VyPageControl2);
      Pump(200ms);
      const fs::path shot = qorn::testing::ScreenshotDir() /
                            ("settings_page" + std::to_string(page) + "_" + StringToAnsi(language) + ".png");
      EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot)) << shot;
    }
  }
}

}  // namespace
