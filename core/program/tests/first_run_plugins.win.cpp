// The real program's first run offers the plug-ins of its folder; a tick in the
// chooser switches the plug-in on at once (before the chooser closes) and
// "plugins.db" says so, then and after the close.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "core/program/tests/QornInstall.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FirstRunPlugins, ATickInTheChooserSwitchesThePluginOnAtOnce) {
  TempDir dir("firstrunplugins");
  TQornInstall qorn(dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist");
  // The recorder alone: the shipped plug-in would reach for a remote's server.
  fs::remove(qorn.Root() / "plugins" / "Ranlowe.dll");
  fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "sessionrecorder.dll",
                qorn.Root() / "plugins" / "sessionrecorder.dll");
  const fs::path log = dir / "plugin.log";

  std::atomic<bool> lineShown{false}, enabledWhileOpen{false};
  std::string dbWhileOpen;
  qorn.OnPluginChooser([&](HWND chooser) {
    HWND list = FindWindowExW(chooser, nullptr, L"TCheckListBox", nullptr);
    lineShown = WaitFor([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }, 20s);
    if (!lineShown) return;
    // A click on the first line's box, as the user ticks it.
    const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    const LPARAM at = MAKELPARAM(6, static_cast<int>(height / 2));
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    enabledWhileOpen = WaitFor([&] { return Lines(ReadFileBytes(log)) == std::vector<std::string>{"Enable"}; }, 20s);
    dbWhileOpen = qorn.ReadFile("plugins.db");
  });
  SetEnvironmentVariableW(L"QORN_PLUGIN_LOG", log.wstring().c_str());
  const bool started = qorn.Start();
  SetEnvironmentVariableW(L"QORN_PLUGIN_LOG", nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(qorn.LanguageChoosersAnswered(), 1);
  EXPECT_EQ(qorn.PluginChoosersAnswered(), 1);
  EXPECT_TRUE(lineShown) << "the chooser lists the plug-in";
  EXPECT_TRUE(enabledWhileOpen) << "enabled at the tick, not at the close";
  EXPECT_EQ(dbWhileOpen, "Session Recorder =1\r\n");
  EXPECT_EQ(qorn.Close(), 0);
  EXPECT_EQ(qorn.ReadFile("plugins.db"), "Session Recorder =1\r\n");
  EXPECT_EQ(Lines(ReadFileBytes(log)), (std::vector<std::string>{"Enable", "Disable"})) << "closing stops it";
}

}  // namespace
