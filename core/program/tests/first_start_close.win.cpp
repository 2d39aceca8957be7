// A close request (WM_CLOSE to the main window, as the system's end of the session
// or a program ending Qorn sends it) while a first start's chooser is open ends the
// start there: the chooser goes, nothing after it shows, no settings are written, and
// the next start is a first start again.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include "core/program/tests/QornInstall.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

TEST(FirstStartClose, ACloseAtEachChooserEndsTheStartThere) {
  struct Case {
    const wchar_t* chooser;  // the one left open
    bool pluginsNext;        // the plug-in chooser would come after it
  } cases[] = {{L"TLngSelectForm", true}, {L"TPluginSelectForm", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.chooser)));
    TempDir dir("firststartclose");
    TQornInstall qorn(dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist");
    // A plug-in of its own, so that the plug-in chooser comes (the shipped one would
    // reach for a remote's server).
    fs::remove(qorn.Root() / "plugins" / "Ranlowe.dll");
    fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "sessionrecorder.dll",
                  qorn.Root() / "plugins" / "sessionrecorder.dll");
    qorn.LeaveChoosersOpen(c.chooser);
    ASSERT_TRUE(qorn.Launch());
    HWND chooser = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (chooser = qorn.FindOwnWindow(c.chooser, nullptr)) && IsWindowVisible(chooser); },
                        40s))
        << "the chooser did not come";

    qorn.RequestClose();
    // Until it ends, nothing after the chooser may show.
    bool shownAfter = false;
    const bool ended = WaitFor(
        [&] {
          shownAfter = shownAfter || IsWindowVisible(qorn.Window()) ||
                       (c.pluginsNext && qorn.FindOwnWindow(L"TPluginSelectForm", nullptr));
          return !qorn.Running();
        },
        20s);
    EXPECT_TRUE(ended) << "Qorn did not end at the chooser";
    EXPECT_FALSE(shownAfter) << "the start went on after the close request";
    EXPECT_EQ(qorn.WaitForExit(5s), 0);
    // An empty settings file marks a first run still to come.
    EXPECT_EQ(qorn.ReadFile("stg.db"), "") << "settings were written: the next start would not ask again";

    // The next start asks again, from the language on.
    const int asked = qorn.LanguageChoosersAnswered();
    qorn.LeaveChoosersOpen(L"");
    ASSERT_TRUE(qorn.Start()) << "the next start did not come up";
    EXPECT_EQ(qorn.LanguageChoosersAnswered(), asked + 1) << "the next start is no first start";
    EXPECT_EQ(qorn.Close(), 0);
    EXPECT_NE(qorn.ReadFile("stg.db"), "");
  }
}

}  // namespace
