// The real program's help under wine: Qorn takes the HTML Help control of its
// program folder (a recording stand-in, which wine loads in place of its own when
// its settings for that program say so), opens its help file there at "using" on a
// first run in Russian (the language the help is written in), and closes the help's
// windows once when its window closes.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include <sstream>

#include "core/program/tests/QornInstall.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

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

TEST(QornHelp, TheHelpFileBesideTheProgramThroughItsControl) {
  TempDir dir("qornhelp");
  TQornInstall qorn(dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist");
  ASSERT_TRUE(fs::exists(qorn.Root() / "Help_ru.chm")) << "the help ships beside the program";
  fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "fakehhctrl.dll", qorn.Root() / "HHCtrl.ocx");
  // Wine takes the stand-in in place of its own control for this copy of Qorn
  // alone (its own file name).
  qorn.RenameProgram(L"QornHelp.exe");
  const wchar_t* key = L"Software\\Wine\\AppDefaults\\QornHelp.exe\\DllOverrides";
  RegSetKeyValueW(HKEY_CURRENT_USER, key, L"hhctrl.ocx", REG_SZ, L"native", sizeof(L"native"));
  qorn.ChooseLanguage(L"Русский");
  const bool started = qorn.Start();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\QornHelp.exe");
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\QornHelp.exe");
  ASSERT_TRUE(started);
  const fs::path log = qorn.Root() / "hhctrl_calls.log";
  const std::string chm = StringToAnsi((qorn.Root() / "Help_ru.chm").wstring());
  ASSERT_TRUE(WaitFor([&] { return !Lines(ReadFileBytes(log)).empty(); }, 20s)) << "no call of the control";
  EXPECT_EQ(Lines(ReadFileBytes(log)), std::vector<std::string>{"0\twindow\t" + chm + "::/using.htm\t0"});
  EXPECT_EQ(qorn.Close(), 0);
  EXPECT_EQ(Lines(ReadFileBytes(log)),
            (std::vector<std::string>{"0\twindow\t" + chm + "::/using.htm\t0", "18\t-\t-\t0"}));
}

// A user who chose English at the first run is not shown the Russian help.
TEST(QornHelp, AFirstRunInEnglishOpensNoHelp) {
  TempDir dir("qornhelpen");
  TQornInstall qorn(dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist");
  fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "fakehhctrl.dll", qorn.Root() / "HHCtrl.ocx");
  qorn.RenameProgram(L"QornHelpEn.exe");
  const wchar_t* key = L"Software\\Wine\\AppDefaults\\QornHelpEn.exe\\DllOverrides";
  RegSetKeyValueW(HKEY_CURRENT_USER, key, L"hhctrl.ocx", REG_SZ, L"native", sizeof(L"native"));
  qorn.ChooseLanguage(L"English");
  const bool started = qorn.Start();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\QornHelpEn.exe");
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\QornHelpEn.exe");
  ASSERT_TRUE(started);
  EXPECT_EQ(qorn.LanguageChoosersAnswered(), 1) << "no first run";
  EXPECT_EQ(qorn.Close(), 0);
  // Closed without a help window opened: the control was never called.
  EXPECT_TRUE(Lines(ReadFileBytes(qorn.Root() / "hhctrl_calls.log")).empty());
  EXPECT_NE(qorn.ReadFile("stg.db").find("English"), std::string::npos) << "English was not the language chosen";
}

}  // namespace
