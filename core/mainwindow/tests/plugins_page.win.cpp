// The plug-ins page in the real window, over the plug-ins of the program folder:
// listed and described, and shown in English and Russian.
// ctest-lock: main-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "model/Settings.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::TempDir;

namespace {

// The page in the real window, over the plug-ins of the program folder (the test's own).
TEST(PluginsPageInTheWindow, ListsThePluginsOfTheProgramFolder) {
  TempDir dir{"pluginspagewindow"};
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  SettingsFolder = FolderText(dir.path());
  auto program = std::make_unique<TQornProgram>();
  program->Start();
  TMainForm* form = &program->MakeMainWindow();
  ASSERT_EQ(choosers.PluginChoosersAnswered(), program->Plugins().table().count > 0 ? 1 : 0);
  const TPluginTable& table = program->Plugins().table();
  ASSERT_GT(table.count, 0) << "the program folder ships a plug-in";
  ASSERT_EQ(form->PluginsFrame->pluginslist->GetItems()->Count(), table.count);
  for (int line = 0; line < table.count; ++line)
    EXPECT_EQ(form->PluginsFrame->pluginslist->GetItems()->Get(line), AnsiToString(table.entries[line].name.view()));
  form->PluginsFrame->pluginslist->SetItemIndex(0);
  form->PluginsFrame->pluginslistClick(form->PluginsFrame->pluginslist);
  const auto version = program->Plugins().QueryText(table.entries[0].path, "GetVer");
  ASSERT_TRUE(version);
  EXPECT_EQ(form->PluginsFrame->plugininfo->GetText().rfind(AnsiToString(*version) + L"\r\n\r\n", 0), 0u) << form->PluginsFrame->plugininfo->GetText();

  program->Language() = TLanguage(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
  form->SetPosition(poDesigned);
  form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
  form->Show();
  form->VyPageControl1->SetActivePage(form->TabSheet2);
  form->VyPageControl2->SetActivePageIndex(3);
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    Pump(200ms);
    const fs::path shot = qorn::testing::ScreenshotDir() / ("plugins_page_" + StringToAnsi(language) + ".png");
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot)) << shot;
  }
  delete form;
  SettingsFolder.clear();
  SettingsLoading = 0;
  MainSettings = TMainSettings{};
}

}  // namespace
