// The windows and keys-and-layouts actions through the real Qorn.exe: keys pressed
// with SendInput reach Qorn's hook, and their bindings pin the window in front on
// top, fade it step by step, hide it to the tray and bring it back, type into a
// named window behind another, ask the window in front for the next layout, and
// press a key that reaches the window in front without running its own binding.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/tests/ActionTarget.h"
#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";

// A key, and Qorn has answered it.
bool Press(WORD vk) { return PressKey(vk) && WaitUntilQornAnsweredTheKeysSent(); }

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

TKeyRecord Bind(const char* name, WORD vk, TActionCode code, const std::string& params) {
  return KeyBinding(name, static_cast<std::uint8_t>(vk), Code2Of(vk), "00000000", code, params);
}

int Alpha(HWND w) {
  BYTE alpha = 0;
  DWORD flags = 0;
  return GetLayeredWindowAttributes(w, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
}

TEST(WindowsKeysQorn, BoundKeysActOnTheWindowsTheyName) {
  ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
  TempDir dir{"windows-keys-qorn"};
  TQornInstall qorn(dir / "Qorn", Dist);
  TSettingsRecords settings;
  settings.Main.optchecknewver = 0;
  settings.Main.optauto = 0;
  settings.Strings.LanguageName = "English";
  settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
  CreateDefaultFonts(settings.Fonts);
  qorn.WriteSettings(settings);
  qorn.WriteProfiles("main", {{"main", "-",
                               {Bind("F13", VK_F13, 88, Tagged("actex", "1")),
                                Bind("F14", VK_F14, 89, Tagged("actex", "1")),
                                Bind("F15", VK_F15, 80, Tagged("actex", "1")),
                                Bind("F16", VK_F16, 122, "0000##A##Behind the front##-##"),
                                Bind("F17", VK_F17, 125, ""),
                                Bind("F18", VK_F18, 121, "0000##F12##"),
                                Bind("F12", VK_F12, 89, Tagged("actex", "0"))}}});
  TActionTarget front(dir / "front.txt", {{L"QornE2eFront", L"In front"}});
  TActionTarget behind(dir / "behind.txt", {{L"QornE2eBehind", L"Behind the front"}});
  ASSERT_TRUE(front.Started() && behind.Started());
  ASSERT_TRUE(qorn.Start());
  HWND w = front.Window();
  ASSERT_TRUE(front.BringToFront(0, w));

  ASSERT_TRUE(Press(VK_F13));
  EXPECT_TRUE(WaitFor([&] { return (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 10s))
      << "always on top";

  ASSERT_TRUE(Press(VK_F14));
  EXPECT_TRUE(WaitFor([&] { return Alpha(w) == 51; }, 10s)) << Alpha(w);
  ASSERT_TRUE(Press(VK_F14));
  EXPECT_TRUE(WaitFor([&] { return Alpha(w) == 26; }, 10s)) << "faded a step further: " << Alpha(w);

  ASSERT_TRUE(Press(VK_F17));
  EXPECT_TRUE(front.WaitForLines("WM_INPUTLANGCHANGEREQUEST 0x2 0x00000001", 1, 10s)) << "next layout";

  ASSERT_TRUE(Press(VK_F16));
  EXPECT_TRUE(behind.WaitForLines("Behind the front WM_KEYUP 0x41", 1, 10s)) << "typed into the window behind";
  EXPECT_EQ(GetForegroundWindow(), w) << "the window in front stays in front";

  // A key Qorn presses is Qorn's own: it reaches the window in front, and the
  // binding of that key does not run on it (F12 would make the window opaque).
  ASSERT_TRUE(Press(VK_F18));
  EXPECT_TRUE(front.WaitForLines("In front WM_KEYUP 0x7B", 1, 10s)) << "F12 reached the window in front; it got: " << [&] {
    std::string all;
    for (const auto& l : front.LinesWith("WM_")) all += l + "; ";
    return all;
  }();
  EXPECT_EQ(Alpha(w), 26) << "the binding of F12 ran on Qorn's own key";

  // The first icon makes wine show its own tray window, which takes the front: the
  // marker cannot be waited for, the window's state is.
  ASSERT_TRUE(SendKey(VK_F15, false) && SendKey(VK_F15, true));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(w); }, 10s)) << "hidden to the tray";
  ASSERT_TRUE(BringToFront(behind.Window()));
  ASSERT_TRUE(SendKey(VK_F15, false) && SendKey(VK_F15, true));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(w) != 0; }, 10s)) << "the hidden window comes back";
  EXPECT_TRUE(IsWindowVisible(behind.Window()));
}

}  // namespace
