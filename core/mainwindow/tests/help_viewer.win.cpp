// The main window's help over a recording stand-in for the HTML Help control: a
// first run opens "using" (the window of the test has no language files: it stays
// in Russian, the help's language; the real program's test chooses English too),
// the "?" button "about" and brings the help window forward, F1 the keyword of the
// control under it, and closing the window closes the help's windows once.
// ctest-lock: main-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "model/Settings.h"
#include "testing/TempDir.h"
#include "testing/FrontWindow.h"
#include "testing/WinTesting.h"
#include "vcl/ChmHelpViewer.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(MainWindowHelp, TopicsKeywordsAndOneCloseWithTheWindow) {
  TempDir dir{"mainwindowhelp"};
  fs::create_directories(dir / "settings");
  fs::copy_file(fs::current_path() / "testdlls" / "fakehhctrl.dll", dir / "RecordingHelp.dll");
  InstallChmHelpViewer((dir / "RecordingHelp.dll").wstring());  // the window's own install then does nothing
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  SettingsFolder = FolderText(dir / "settings");
  auto program = std::make_unique<TQornProgram>();
  program->Start();
  TMainForm* form = &program->MakeMainWindow();
  const std::string chm = StringToAnsi((fs::current_path() / "Help_ru.chm").wstring());
  const auto calls = [&] { return Lines(ReadFileBytes(dir / "hhctrl_calls.log")); };
  ASSERT_TRUE(program->Language().IsRusLang()) << "no language file: the designed Russian";
  EXPECT_EQ(calls(), std::vector<std::string>{"0\twindow\t" + chm + "::/using.htm\t0"}) << "a first run opens \"using\"";

  form->KeysFrame->MainActHelp->Click();
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[1], "0\twindow\t" + chm + "::/about.htm\t0") << "the \"?\" button";
  const HWND help = FindWindowW(L"STATIC", L"Recorded help");
  ASSERT_NE(help, nullptr);
  // Once more with another window in front of it: the help comes forward.
  qorn::testing::TFrontWindow other;
  ASSERT_TRUE(other.BringToFront());
  form->KeysFrame->MainActHelp->Click();
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return GetForegroundWindow() == help; }, 5s))
      << "the open help stayed behind";

  // F1 over the key list: neither it nor its parents name a keyword but the window.
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.hItemHandle = form->KeysFrame->keys->GetHandle();
  SendMessageW(form->GetHandle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_EQ(calls().size(), 4u);
  EXPECT_EQ(calls()[3], "2\twindow\t" + chm + "\tusing") << "F1: the window's keyword in the index";

  delete form;
  SettingsFolder.clear();
  SettingsLoading = 0;
  program->Settings().Records() = TSettingsRecords{};
  const auto all = calls();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[4], "18\t-\t-\t0") << "close all, once, when the window closes";
  EXPECT_FALSE(HelpManager().ShowTopic(L"about")) << "the viewer left with the window";
  EXPECT_EQ(calls().size(), 5u);
}

}  // namespace
