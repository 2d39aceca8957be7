// The windows a key opens over the program the user types in (the power question, the
// delete question, the wallpaper menu) take the front to get their keys; however
// each goes (OK, Esc, Alt+F4, a click outside), that program is in front again and
// gets the next typed key.
// ctest-lock: keyboard
// ctest-serial: it reads which window is in front after each close
#include <gtest/gtest.h>

#include "actions/ConfForm.h"
#include "actions/DltForm.h"
#include "actions/wallpaper/WallpaperEngine.h"
#include "actions/wallpaper/WallpaperMenu.h"
#include "testing/PumpApplication.h"
#include "testing/TypingProgram.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"
#include "vcl/PixelBuffer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

using namespace std::chrono_literals;
using qorn::testing::ClickAt;
using qorn::testing::PressChord;
using qorn::testing::PressKey;
using qorn::testing::TTypingProgram;
using qorn::testing::WindowDescription;

namespace {

// A click on a window's own area, away from its controls.
void ClickInside(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  ClickAt(r.left + 6, r.bottom - 6);
}

enum class TWay { ok, esc, altF4, clickOutside };
const char* Name(TWay way) {
  switch (way) {
    case TWay::ok: return "OK";
    case TWay::esc: return "Esc";
    case TWay::altF4: return "Alt+F4";
    case TWay::clickOutside: return "a click outside";
  }
  return "";
}

struct TWindowCase {
  const char* name;
  std::vector<TWay> ways;
  // Opens the window as its key does; returns it.
  std::function<HWND()> open;
  // OK, in the window's own way.
  std::function<void()> ok;
};

TEST(FocusGivenBack, EveryWindowAKeyOpensGivesTheKeyboardBackHoweverItGoes) {
  // The state Qorn is in once its main window was shown and went into the tray: the
  // application's window (no size, the owner of every form) stays on the screen.
  ShowWindow(Application->GetHandle(), SW_SHOWNOACTIVATE);
  TTypingProgram user;
  ASSERT_TRUE(user.Window()) << "the other program did not start";
  RECT userRect{};
  GetWindowRect(user.Window(), &userRect);

  std::unique_ptr<TConfForm> power;
  std::unique_ptr<TDltForm> del;
  std::unique_ptr<Twalllistmenu> menu;
  PixelBuffer thumbnails(200, 170);
  const TWindowCase cases[] = {
      {"power question",
       {TWay::ok, TWay::esc, TWay::altF4},
       [&] {
         power.reset(CreateForm<TConfForm>(nullptr));
         power->Ask([] { return std::wstring(L"Power off the computer?"); }, [] {});
         return power->GetHandle();
       },
       [&] { PressKey(VK_RETURN); }},
      {"delete question",
       {TWay::ok, TWay::esc, TWay::altF4},
       [&] {
         // It frees itself once answered.
         del.release();
         del.reset(CreateForm<TDltForm>(nullptr));
         del->OnDone = [&](bool, const std::wstring&, bool) { del.release(); };
         del->Showing(L"C:\\Music\\song.mp3", L"Delete the file?");
         return del->GetHandle();
       },
       [&] { PressKey(VK_RETURN); }},
      {"wallpaper menu",
       {TWay::ok, TWay::altF4, TWay::clickOutside},
       [&] {
         menu.reset(CreateForm<Twalllistmenu>(nullptr));
         TWallpaperGrid grid;
         grid.Size = 150;
         menu->ShowThumbnails(grid, 1, 255, thumbnails, {L"C:\\one.jpg"});
         return menu->GetHandle();
       },
       [&] { ClickInside(menu->GetHandle()); }},
  };
  wchar_t letter = L'a';
  for (const TWindowCase& c : cases) {
    for (const TWay way : c.ways) {
      SCOPED_TRACE(std::string(c.name) + ", closed by " + Name(way));
      ASSERT_TRUE(user.ToFront());
      const HWND wnd = c.open();
      ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == wnd; }, 10s))
          << "it never took the front; in front: " << WindowDescription(GetForegroundWindow());
      switch (way) {
        case TWay::ok: c.ok(); break;
        case TWay::esc: PressKey(VK_ESCAPE); break;
        case TWay::altF4: PressChord(VK_MENU, VK_F4); break;
        case TWay::clickOutside: ClickAt(userRect.left + 100, userRect.bottom - 20); break;
      }
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(wnd) || !IsWindowVisible(wnd); }, 5s)) << "it did not go";
      // The front comes back at once; a loaded machine may take a moment to show it.
      EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == user.Window(); }, 2s))
          << "in front: " << WindowDescription(GetForegroundWindow());
      std::wstring typed;
      EXPECT_TRUE(user.TypeLetter(letter, typed)) << "typed so far: " << std::string(typed.begin(), typed.end());
      letter = letter == L'z' ? L'a' : letter + 1;
    }
  }
}

}  // namespace
