// The plug-ins page over the program's plug-in host (the plug-ins of the program
// folder, the test's own), in a window of the test: listed and described, and shown
// in English and Russian.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/PluginsFrame.h"
#include "core/mainwindow/tests/PageWindow.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::TempDir;

namespace {

TEST(PluginsPageOverTheProgram, ListsThePluginsOfTheProgramFolder) {
  TempDir dir{"pluginspagewindow"};
  SettingsFolder = FolderText(dir.path());
  auto program = std::make_unique<TQornProgram>();
  auto form = qorn::testing::NewPageWindow(L"plug-ins page");
  TPluginsFrame* frame = &qorn::testing::MakePageIn<TPluginsFrame>(*form);
  qorn::testing::StartProgramFor(*program, *form);
  program->Plugins().loadpluginslist();
  frame->Use(program->PageServices());

  const TPluginTable& table = program->Plugins().table();
  ASSERT_GT(table.count, 0) << "the program folder ships a plug-in";
  ASSERT_EQ(frame->pluginslist->GetItems()->Count(), table.count);
  for (int line = 0; line < table.count; ++line)
    EXPECT_EQ(frame->pluginslist->GetItems()->Get(line), AnsiToString(table.entries[line].name.view()));
  frame->pluginslist->SetItemIndex(0);
  frame->pluginslistClick(frame->pluginslist);
  const auto version = program->Plugins().QueryText(table.entries[0].path, "GetVer");
  ASSERT_TRUE(version);
  EXPECT_EQ(frame->plugininfo->GetText().rfind(AnsiToString(*version) + L"\r\n\r\n", 0), 0u)
      << frame->plugininfo->GetText();

  program->Language() = TLanguage(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
  form->Show();
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    // As the window words its pages again: the page's captions, then its description.
    TranslateComponents(program->Language(), *frame);
    frame->Refresh();
    Pump(200ms);
    const fs::path shot = qorn::testing::ScreenshotDir() / ("plugins_frame_" + StringToAnsi(language) + ".png");
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot)) << shot;
  }
  form.reset();
  program->TearDown();
  program.reset();
  SettingsFolder.clear();
}

}  // namespace
