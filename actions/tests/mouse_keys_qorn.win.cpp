// The cursor, scrolling and quick-macro actions through the real Qorn.exe: keys
// pressed with SendInput reach Qorn's hook, and their bindings move the cursor,
// click in the window under it, scroll the focus of the window in front by pages,
// zoom it with Ctrl and the wheel, and start and stop a macro recording without
// holding up the keys after them.
// ctest-lock: main-window
// ctest-lock: keyboard
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionTarget.h"
#include "core/program/tests/QornInstall.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

TKeyRecord Bind(const char* name, WORD vk, TActionCode code, const std::string& params) {
  return KeyBinding(name, static_cast<std::uint8_t>(vk), Code2Of(vk), "00000000", code, params);
}

POINT Cursor() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

TEST(MouseKeysQorn, BoundKeysMoveClickScrollZoomAndRecord) {
  ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
  TempDir dir{"mouse-keys-qorn"};
  TQornInstall qorn(dir / "Qorn", Dist);
  TSettingsRecords settings;
  settings.Main.optchecknewver = 0;
  settings.Main.optauto = 0;
  settings.Strings.LanguageName = "English";
  settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
  CreateDefaultFonts(settings.Fonts);
  qorn.WriteSettings(settings);
  qorn.WriteProfiles("main", {{"main",
                               "-",
                               {Bind("F13", VK_F13, 161, Tagged("side", "d") + Tagged("cursor_acceleration", "0")),
                                Bind("F14", VK_F14, 162, Tagged("click", "0")),
                                Bind("F15", VK_F15, 131, Tagged("scrolltype", "5") + Tagged("scrollspeed", "1")),
                                Bind("F16", VK_F16, 132, Tagged("scrolltype", "0")), Bind("F17", VK_F17, 141, "00")}}});
  // A message box would wait for an answer nobody gives: it goes to a file.
  const fs::path sink = dir / "messages.txt";
  SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", sink.wstring().c_str());
  TActionTarget front(dir / "front.txt", {{L"QornE2eMouse", L"In front"}}, L"--child");
  ASSERT_TRUE(front.Started());
  const bool started = qorn.Start();
  SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", nullptr);
  ASSERT_TRUE(started);
  ASSERT_TRUE(front.BringToFront(0, front.Child()));
  RECT child{};
  GetWindowRect(front.Child(), &child);
  ASSERT_TRUE(SetCursorPos(child.left + 50, child.top + 40));
  ASSERT_TRUE(WaitFor([&] { return Cursor().y == child.top + 40; }, 10s));

  // What each key does is waited for. (Once this process has put the cursor with
  // SetCursorPos, wine no longer shows it the marker key of MarkerKey.h down, so the
  // marker cannot tell when Qorn is through here.)
  ASSERT_TRUE(PressKey(VK_F13));
  EXPECT_TRUE(WaitFor([&] { return Cursor().y == child.top + 41; }, 10s)) << "one pixel down: " << Cursor().y;
  EXPECT_EQ(Cursor().x, child.left + 50);

  ASSERT_TRUE(PressKey(VK_F14));
  EXPECT_TRUE(front.WaitForLines("In front/child WM_LBUTTONUP", 1, 10s)) << "the click";

  ASSERT_TRUE(PressKey(VK_F15));
  EXPECT_TRUE(front.WaitForLines("In front/child WM_VSCROLL 0x3 ", 2, 10s)) << "two pages down";

  ASSERT_TRUE(PressKey(VK_F16));
  EXPECT_TRUE(front.WaitForLines("In front/child WM_MOUSEWHEEL 0x780008 ", 1, 10s)) << "Ctrl and a wheel notch";

  // Recording starts and stops, and the keys while and after it run as ever. (Wine
  // never calls journal hooks: nothing is recorded, and no file written.)
  ASSERT_TRUE(PressKey(VK_F17));
  ASSERT_TRUE(PressKey(VK_F13));
  EXPECT_TRUE(WaitFor([&] { return Cursor().y == child.top + 42; }, 10s)) << "a key while recording still runs";
  ASSERT_TRUE(PressKey(VK_F17));
  ASSERT_TRUE(PressKey(VK_F13));
  EXPECT_TRUE(WaitFor([&] { return Cursor().y == child.top + 43; }, 10s)) << "and after it: " << Cursor().y;
  EXPECT_FALSE(fs::exists(qorn.Settings() / "macros" / "quick.mcr"));
  std::ifstream in(sink);
  std::stringstream shown;
  shown << in.rdbuf();
  EXPECT_EQ(shown.str(), "") << "no message";
}

}  // namespace
