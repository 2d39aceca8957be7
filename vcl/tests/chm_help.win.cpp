// The compiled-help viewer over a recording stand-in for the HTML Help control:
// what the help manager's requests become at the control, and that nothing
// happens without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/TempDir.h"
#include "vcl/ChmHelpViewer.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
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

struct ChmHelp : ::testing::Test {
  TempDir dir{"chmhelp"};
  // Under its own name: wine would take its own control for one named "HHCtrl.ocx".
  fs::path control = dir / "RecordingHelp.dll";
  std::shared_ptr<TChmHtmlHelpViewer> viewer;
  int id = 0;

  void SetUp() override {
    fs::copy_file(fs::current_path() / "testdlls" / "fakehhctrl.dll", control);
    viewer = std::make_shared<TChmHtmlHelpViewer>(control.wstring());
    ASSERT_TRUE(viewer->ControlLoaded());
    id = HelpManager().RegisterViewer(viewer);
    HelpManager().SetSelector(viewer);
    HelpManager().Handle = GetDesktopWindow();
  }
  void TearDown() override {
    HelpManager().Release(id);
    HelpManager().SetSelector(nullptr);
    HelpManager().HelpFile.clear();
    HelpManager().Handle = nullptr;
  }
  std::vector<std::string> Calls() const { return Lines(ReadFileBytes(dir / "hhctrl_calls.log")); }
  std::string File(const std::string& name) const { return StringToAnsi((dir / name).wstring()); }
};

TEST_F(ChmHelp, RequestsReachTheControlAsItsCommands) {
  HelpManager().HelpFile = (dir / "Help_ru.chm").wstring();
  const std::string chm = File("Help_ru.chm");
  EXPECT_TRUE(HelpManager().ShowTopic(L"about"));
  EXPECT_TRUE(HelpManager().ShowTopic(L"using.html"));
  EXPECT_TRUE(HelpManager().ShowTopic(L"keys.htm"));
  EXPECT_TRUE(HelpManager().ShowKeyword(L"using"));
  EXPECT_TRUE(HelpManager().ShowContext(7));
  EXPECT_TRUE(HelpManager().ShowTableOfContents());
  HelpManager().SoftShutDown();
  HelpManager().SoftShutDown();  // nothing opened since: nothing to close
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "0\twindow\t" + chm + "::/about.htm\t0",
                         "0\twindow\t" + chm + "::/using.html\t0",
                         "0\twindow\t" + chm + "::/keys.htm\t0",
                         "2\twindow\t" + chm + "\tusing",
                         "15\twindow\t" + chm + "\t7",
                         "1\twindow\t" + chm + "\t0",
                         "18\t-\t-\t0",  // close all: no window, no file
                     }));
}

TEST_F(ChmHelp, OnlyCompiledHelpFilesWhateverTheCaseOfTheirExtension) {
  HelpManager().HelpFile = (dir / "HELP.CHM").wstring();
  EXPECT_TRUE(HelpManager().ShowTopic(L"about"));
  HelpManager().HelpFile = (dir / "help.hlp").wstring();
  EXPECT_FALSE(HelpManager().ShowTopic(L"about")) << "refused: another viewer's file";
  EXPECT_FALSE(HelpManager().ShowKeyword(L"about"));
  EXPECT_FALSE(HelpManager().ShowTableOfContents());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"0\twindow\t" + File("HELP.CHM") + "::/about.htm\t0"}));
}

TEST_F(ChmHelp, AFileWithoutFolderIsTheOneBesideTheProgram) {
  HelpManager().HelpFile = L"Help_ru.chm";
  EXPECT_TRUE(HelpManager().ShowTopic(L"about"));
  const std::string beside = StringToAnsi((fs::current_path() / "Help_ru.chm").wstring());
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0], "0\twindow\t" + beside + "::/about.htm\t0");
}

TEST_F(ChmHelp, TheViewerPicksItsOwnHelpString) {
  EXPECT_EQ(viewer->GetHelpStrings(L"using"), std::vector<std::wstring>{L"ChmHtmlHelp: using"});
  EXPECT_EQ(viewer->SelectKeyword({L"Other: using", L"ChmHtmlHelp: using"}), 1);
  EXPECT_EQ(viewer->TableOfContents({L"Other", L"ChmHtmlHelp"}), 1);
  EXPECT_EQ(viewer->ViewerId(), id);
  TChmWinHelpTester tester;
  EXPECT_EQ(tester.GetHelpStrings(L"link"), std::vector<std::wstring>{L": link"});
  EXPECT_TRUE(tester.GetHelpPath().empty());
  EXPECT_TRUE(tester.GetDefaultHelpFile().empty());
}

TEST(ChmHelpWithoutControl, EveryRequestDoesNothing) {
  TempDir dir{"chmhelpnone"};
  auto viewer = std::make_shared<TChmHtmlHelpViewer>((dir / "missing.ocx").wstring());
  EXPECT_FALSE(viewer->ControlLoaded());
  const int id = HelpManager().RegisterViewer(viewer);
  HelpManager().HelpFile = (dir / "Help_ru.chm").wstring();
  HelpManager().ShowTopic(L"about");
  HelpManager().ShowKeyword(L"about");
  HelpManager().SoftShutDown();
  HelpManager().Release(id);
  HelpManager().HelpFile.clear();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0) << "nothing written";
}

}  // namespace
