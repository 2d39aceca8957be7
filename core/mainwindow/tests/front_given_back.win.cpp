// Every window Qorn opens from its main window (the capture and name dialogs, the
// profile page's boxes, the global hot-keys window, the update window, the donation
// window of the about page), the donation window over the program the user types in,
// and the windows a key opens over that program (the power question, the wallpaper
// menu, with Qorn's main window open or closed to the tray), closed by each of its
// ways: the window it was opened from is in front again and gets the next keys typed
// on the keyboard (through the X server, where the X keyboard focus is), never that
// other program, the desktop or no window at all.
// ctest-lock: main-window
// ctest-lock: keyboard
// ctest-serial: it reads which window is in front after each close
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <atomic>
#include <chrono>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionExecutors.h"
#include "actions/ActionServices.h"
#include "actions/ConfForm.h"
#include "actions/power/PowerLink.h"
#include "actions/wallpaper/WallpaperMenu.h"
#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/FrameProfile.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/mainwindow/UpdateForm.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/Profiles.h"
#include "core/settings/SettingsFolder.h"
#include "core/utils/SystemPower.h"
#include "displays/DimmingOverlay.h"
#include "displays/InfoDisplay.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/TypingProgram.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/PixelBuffer.h"
#include "vcl/ScopeGuards.h"

using namespace Actions;

namespace {

using namespace std::chrono_literals;
using qorn::testing::PressChord;
using qorn::testing::PressKey;
using qorn::testing::TTypingProgram;
using qorn::testing::WindowDescription;

// A click in the middle of a control, windowless ones too.
void ClickOn(const TControl& control) {
  const TPoint middle = control.ClientToScreen({control.GetWidth() / 2, control.GetHeight() / 2});
  qorn::testing::ClickAt(middle.X, middle.Y);
}

// What the test does while a window runs its own loop (a modal dialog, a message
// box): asked every 20 ms from a timer of the thread, which every loop dispatches,
// until it answers true.
std::function<bool()> pollStep;
void CALLBACK Poll(HWND, UINT, UINT_PTR id, DWORD) {
  if (!pollStep) {
    KillTimer(nullptr, id);
    return;
  }
  // A failed assertion must not unwind through the system's timer call.
  bool done = true;
  try {
    done = pollStep();
  } catch (...) {
    ADD_FAILURE() << "the step while the window was up failed";
  }
  if (done) {
    pollStep = nullptr;
    KillTimer(nullptr, id);
  }
}

// A top-level window of this process in front that is none of the given ones: the
// window just opened.
HWND OursInFront(std::initializer_list<HWND> besides) {
  const HWND front = GetForegroundWindow();
  DWORD process = 0;
  GetWindowThreadProcessId(front, &process);
  if (!front || process != GetCurrentProcessId() || !IsWindowVisible(front)) return nullptr;
  if (Application && front == Application->GetHandle()) return nullptr;
  if (Form_Fog && front == Form_Fog->WindowHandle()) return nullptr;
  for (HWND other : besides)
    if (front == other) return nullptr;
  return front;
}

enum class TWay { ok, esc, altF4 };
const char* Name(TWay way) {
  switch (way) {
    case TWay::ok: return "its own button or key";
    case TWay::esc: return "Esc";
    case TWay::altF4: return "Alt+F4";
  }
  return "";
}

struct TWindowCase {
  const char* name;
  std::vector<TWay> ways;
  // Opens the window as the user does; a modal one returns once it is gone.
  std::function<void()> open;
  // Its own OK or close, done as the user does, given the window in front.
  std::function<void(HWND)> ok;
};

struct FrontGivenBack : ::testing::Test {
  qorn::testing::TempDir dir{"frontback"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;
  // The program the user types in, running beside Qorn.
  TTypingProgram user;
  // The letter the next case types.
  char letter = 'a';

  void SetUp() override {
    ASSERT_EQ(qorn::testing::XKeysUnavailable(), "");
    ASSERT_TRUE(user.Window()) << "the other program did not start";
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    // The windows Qorn.exe makes at start beside the main window.
    DonateForm = CreateForm<TDonateForm>(Application);
    DonateForm->MainWindow = form;
    SettingsHKForm = CreateForm<TSettingsHKForm>(Application);
    form->SetBounds(100, 80, 640, 460);
    form->Show();
  }
  void TearDown() override {
    pollStep = nullptr;
    delete std::exchange(SettingsHKForm, nullptr);
    delete std::exchange(DonateForm, nullptr);
    delete form;
    SettingsFolder.clear();
  }

  // The window the user works in before the window opens: Qorn's main window, with
  // the other program behind it, or that program.
  void UserIn(HWND window) {
    ASSERT_TRUE(user.ToFront());
    ASSERT_TRUE(qorn::testing::PutXKeyboardFocusOn(user.Window())) << qorn::testing::XKeysError();
    if (window != user.Window()) {
      ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(window));
      ASSERT_TRUE(qorn::testing::PutXKeyboardFocusOn(window)) << qorn::testing::XKeysError();
    }
    // What opens next opens as the user's key or click opens it.
    qorn::testing::TakeInAMessageNow();
  }

  // Opens the case's window, closes it by `way` once it holds the front, and checks
  // that `cameFrom` is in front again and gets the next key.
  void OpenAndClose(const TWindowCase& c, TWay way, HWND cameFrom) {
    SCOPED_TRACE(std::string(c.name) + ", closed by " + Name(way));
    UserIn(cameFrom);
    HWND opened = nullptr;
    bool closing = false;
    pollStep = [&] {
      opened = OursInFront({form->GetHandle()});
      if (!opened) return false;
      closing = true;
      switch (way) {
        case TWay::ok: c.ok(opened); break;
        case TWay::esc: PressKey(VK_ESCAPE); break;
        case TWay::altF4: PressChord(VK_MENU, VK_F4); break;
      }
      return true;
    };
    const UINT_PTR poll = SetTimer(nullptr, 0, 20, Poll);
    c.open();
    // A window that is not modal is closed from the application's loop here.
    EXPECT_TRUE(PumpUntil([&] { return closing; }, 10s)) << "it never took the front";
    KillTimer(nullptr, poll);
    pollStep = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return opened && (!IsWindow(opened) || !IsWindowVisible(opened)); }, 10s))
        << "it did not go";
    ExpectKeyboardBackIn(cameFrom);
  }

  // `window` is in front and the next key typed reaches it.
  void ExpectKeyboardBackIn(HWND window) {
    // The front comes back at once; a loaded machine may take a moment to show it.
    // Under wine the program given it back may take in a late focus-out from the X
    // server a few milliseconds later and pass the front to the desktop, which the
    // hand-back's watch mends: a key typed in between, sooner than a hand gets from
    // the mouse to the keys, reaches no window. The key waits for the watch's end.
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window && !Application->HandingFrontBack(); }, 5s))
        << "in front: " << WindowDescription(GetForegroundWindow());
    const char typed = letter;
    letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
    if (window == user.Window()) {
      std::wstring text;
      EXPECT_TRUE(user.TypeThroughX(std::string(1, typed), text))
          << "typed so far: " << std::string(text.begin(), text.end()) << "; " << user.WhereKeysGo();
      return;
    }
    // Qorn's own window: the key arrives at it or one of its controls (and goes no
    // further, so it changes nothing there).
    const WORD vk = static_cast<WORD>(std::toupper(typed));
    bool arrived = false;
    const std::wstring before = user.Typed();
    Application->OnMessage = [&](MSG& msg, bool& handled) {
      if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) &&
          (msg.hwnd == window || IsChild(window, msg.hwnd))) {
        if (msg.message == WM_KEYDOWN && msg.wParam == vk) arrived = true;
        handled = true;
      }
    };
    const TOnExit unhooked([] { Application->OnMessage = nullptr; });
    ASSERT_TRUE(qorn::testing::XPressKey(std::string(1, typed))) << qorn::testing::XKeysError();
    EXPECT_TRUE(PumpUntil([&] { return arrived; }, 5s))
        << "the key reached no window of Qorn's; the X keyboard focus: \"" << qorn::testing::XKeyboardFocusName() << "\"";
    EXPECT_EQ(user.Typed(), before) << "the key went to the other program";
  }

  TFrameProfile& ProfilePage() {
    form->Pages().OpenProfilePage();
    return *form->Pages().ProfileFrame();
  }
};

TEST_F(FrontGivenBack, EveryWindowOpenedFromTheMainWindowGivesItTheFrontBack) {
  const TWindowCase cases[] = {
      {"the capture dialog",
       {TWay::ok, TWay::esc},
       [&] { form->ShowInputForm(1); },
       // The key to bind.
       [](HWND) { PressKey(VK_F9); }},
      {"the name dialog",
       {TWay::ok, TWay::esc, TWay::altF4},
       [&] { form->ShowInputForm(2); },
       [&](HWND) {
         form->InputDialog().NewKeyName->SetText(L"Mail");
         PressKey(VK_RETURN);
       }},
      {"the profile page's save-as box",
       {TWay::ok, TWay::esc, TWay::altF4},
       [&] { ProfilePage().B_SaveAsClick(nullptr); },
       [](HWND) { PressKey(VK_RETURN); }},
      // Its "No" goes on to ask the new profile's name, a box the save-as case has.
      {"the profile page's question to save the changes first",
       {TWay::esc, TWay::altF4},
       [&] {
         TFrameProfile& page = ProfilePage();
         ProfileModified = 1;
         page.B_CreateClick(nullptr);
       },
       nullptr},
      {"the global hot-keys window",
       {TWay::ok, TWay::altF4},
       [&] { form->ProgramSettingsFrame->B_Open_GlobalHotKeysClick(nullptr); },
       [](HWND) { ClickOn(*SettingsHKForm->CloseButton); }},
      {"the update window",
       {TWay::ok, TWay::esc, TWay::altF4},
       [&] { form->ProgramSettingsFrame->FlatSpeedButton7Click(nullptr); },
       [](HWND) { ClickOn(*UpdateFormShowing->CloseButton); }},
  };
  for (const TWindowCase& c : cases)
    for (const TWay way : c.ways) OpenAndClose(c, way, form->GetHandle());
}

// The donation window comes without the activation; the user clicks into it and,
// once its countdown is over, closes it. The countdown runs on the real clock: the
// other program takes in the click's move of the front long before a user could
// close the window, and so it does here.
TEST_F(FrontGivenBack, TheDonationWindowGivesTheFrontBackWhereItCameFrom) {
  for (const bool fromAboutPage : {true, false}) {
    // From the about page's button, or at a milestone of the key counter while the
    // user types in another program and the main window is in the tray.
    if (!fromAboutPage) form->Hide();
    const HWND cameFrom = fromAboutPage ? form->GetHandle() : user.Window();
    for (const TWay way : {TWay::ok, TWay::esc, TWay::altF4}) {
      SCOPED_TRACE(std::string(fromAboutPage ? "from the about page" : "at a milestone") + ", closed by " + Name(way));
      UserIn(cameFrom);
      if (fromAboutPage) form->AboutFrame->B_DonateClick(nullptr);
      else DonateForm->ShowWnd();
      ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(DonateForm->GetHandle()); }, 5s));
      EXPECT_EQ(GetForegroundWindow(), cameFrom) << "it took the front as it came";
      ClickOn(*DonateForm->L_DonateThanks);
      ASSERT_TRUE(PumpUntil([] { return GetForegroundWindow() == DonateForm->GetHandle(); }, 5s))
          << "a click did not bring it to the front";
      ASSERT_TRUE(PumpUntil([] { return IsWindowEnabled(DonateForm->CloseButton->GetHandle()); },
                            std::chrono::seconds(TDonateForm::CountdownSeconds + 10)));
      if (way == TWay::ok) ClickOn(*DonateForm->CloseButton);
      else if (way == TWay::esc) PressKey(VK_ESCAPE);
      else PressChord(VK_MENU, VK_F4);
      ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(DonateForm->GetHandle()); }, 5s)) << "it did not go";
      ExpectKeyboardBackIn(cameFrom);
    }
  }
}

// The power commands a countdown ends in, counted instead of made.
struct TNoPower final : ISystemPower {
  std::atomic<int> sessionEnds{0};
  void MonitorPower(std::uintptr_t, int) override {}
  void SetExecutionState(std::uint32_t) override {}
  bool EndSession(std::uint32_t) override {
    ++sessionEnds;
    return true;
  }
  bool SetPowerState(bool, bool) override { return true; }
  void StartScreenSaver() override {}
  void DisableMouse(bool) override {}
  void LockWorkstation() override {}
  bool EmptyRecycleBin() override { return true; }
};

// A power key with a countdown, pressed while the user types in another program: the
// countdown shows in the information display, which never takes the front, and the
// program keeps the keyboard whether the countdown is ended by Esc in its last
// minute or runs out.
TEST_F(FrontGivenBack, ThePowerCountdownLeavesTheKeyboardWithTheProgramTheUserTypesIn) {
  TNoPower power;
  SetSystemPower(&power);
  const TOnExit realPower([] { SetSystemPower(nullptr); });
  OSDinfo = CreateForm<TOSDinfo>(Application);
  const TOnExit noDisplay([] { delete std::exchange(OSDinfo, nullptr); });
  form->Hide();
  IActionExecutor* powerKeys = program->Executors().Get(TActionFamily::Power);
  ASSERT_TRUE(powerKeys);
  auto lastMinute = [&] {
    const TPowerLink* link = program->ActionServices().Power;
    return link && link->Countdown && link->Countdown->CountdownLastMinute();
  };
  for (const bool byEsc : {true, false}) {
    SCOPED_TRACE(byEsc ? "ended by Esc" : "run out");
    UserIn(user.Window());
    // Power off in 30 s, or in 2.
    TActionContext context{std::string("use_timer:1;use_timer|timer_moment:0;timer_moment|timer_time:00:00:") +
                               (byEsc ? "30" : "02") + ";timer_time|",
                           {}};
    powerKeys->Execute(1, 0, context);
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(OSDinfo->GetHandle()); }, 5s)) << "no countdown shown";
    EXPECT_EQ(GetForegroundWindow(), user.Window()) << WindowDescription(GetForegroundWindow());
    if (byEsc) {
      ASSERT_TRUE(PumpUntil(lastMinute, 5s));
      ASSERT_TRUE(PressKey(VK_ESCAPE));
      ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(OSDinfo->GetHandle()); }, 5s)) << "Esc did not end it";
      EXPECT_EQ(power.sessionEnds, 0);
    } else {
      ASSERT_TRUE(PumpUntil([&] { return power.sessionEnds == 1; }, 10s)) << "the countdown did not run out";
    }
    ExpectKeyboardBackIn(user.Window());
  }
}

// The windows a key opens over the program the user types in, with Qorn's main window
// open behind that program or closed to the tray: the power question answered by Esc,
// by a click on Cancel, or by OK (Enter) with its countdown then ended by Esc in its
// last minute; the wallpaper menu left by Esc. The keys that answer them are typed
// through the X server too.
TEST_F(FrontGivenBack, AWindowAKeyOpensOverAnotherProgramGivesItTheKeysBack) {
  TNoPower power;
  SetSystemPower(&power);
  const TOnExit realPower([] { SetSystemPower(nullptr); });
  OSDinfo = CreateForm<TOSDinfo>(Application);
  const TOnExit noDisplay([] { delete std::exchange(OSDinfo, nullptr); });
  IActionExecutor* powerKeys = program->Executors().Get(TActionFamily::Power);
  ASSERT_TRUE(powerKeys);
  const auto lastMinute = [&] {
    const TPowerLink* link = program->ActionServices().Power;
    return link && link->Countdown && link->Countdown->CountdownLastMinute();
  };
  // Power off, asked first; with a countdown of 30 s after OK.
  const auto askPowerOff = [&](bool countdown) {
    TActionContext context{std::string("showconf:1;showconf|") +
                               (countdown ? "use_timer:1;use_timer|timer_moment:0;timer_moment|"
                                            "timer_time:00:00:30;timer_time|"
                                          : ""),
                           {}};
    powerKeys->Execute(1, 0, context);
  };
  const auto clickMiddleOf = [](HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    qorn::testing::XClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  std::unique_ptr<Twalllistmenu> menu;
  const PixelBuffer thumbnails(200, 170);
  const auto showMenu = [&] {
    menu.reset(CreateForm<Twalllistmenu>(nullptr));
    TWallpaperGrid grid;
    grid.Size = 150;
    menu->ShowThumbnails(grid, 1, 255, thumbnails, {L"C:\\one.jpg"});
  };
  struct TKeyCase {
    const char* name;
    std::function<void()> open;
    // Answers the window in front; what the answer starts is over once it returns.
    std::function<void(HWND)> answer;
  };
  const TKeyCase cases[] = {
      {"the power question answered by Esc", [&] { askPowerOff(false); },
       [](HWND) { qorn::testing::XPressKey("Escape"); }},
      {"the power question answered by a click on Cancel", [&] { askPowerOff(false); },
       [&](HWND question) { clickMiddleOf(dynamic_cast<TConfForm&>(*FindControl(question)).ButtonCancel->GetHandle()); }},
      {"the power question answered by OK, its countdown ended by Esc", [&] { askPowerOff(true); },
       [&](HWND question) {
         qorn::testing::XPressKey("Return");
         ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(question); }, 5s)) << "OK did not answer it";
         ASSERT_TRUE(PumpUntil(lastMinute, 10s)) << "no countdown";
         qorn::testing::XPressKey("Escape");
         ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(OSDinfo->GetHandle()); }, 5s)) << "Esc did not end it";
       }},
      {"the wallpaper menu left by Esc", showMenu, [](HWND) { qorn::testing::XPressKey("Escape"); }},
  };
  for (const bool mainOpen : {true, false}) {
    if (mainOpen) form->Show();
    else form->Hide();
    for (const TKeyCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mainOpen ? ", the main window open" : ", the main window in the tray"));
      UserIn(user.Window());
      c.open();
      HWND opened = nullptr;
      ASSERT_TRUE(PumpUntil([&] { return (opened = OursInFront({form->GetHandle()})) != nullptr; }, 10s))
          << "it never took the front; in front: " << WindowDescription(GetForegroundWindow());
      ASSERT_TRUE(qorn::testing::WaitForXKeyboardFocus(opened)) << "its keys would not reach it";
      c.answer(opened);
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(opened) || !IsWindowVisible(opened); }, 10s)) << "it did not go";
      ExpectKeyboardBackIn(user.Window());
    }
  }
  EXPECT_EQ(power.sessionEnds, 0) << "a question or countdown ended powered off";
}

// The power question asked with Qorn's main window in front, hidden by a click into
// the program the user types in (wine stacks that program over it), and asked again
// from there by its key: Esc then gives the front to that program, where the key was
// pressed last, not to the main window it was first asked from.
TEST_F(FrontGivenBack, ThePowerQuestionAskedAgainFromAnotherProgramGivesItTheFrontBack) {
  TNoPower power;
  SetSystemPower(&power);
  const TOnExit realPower([] { SetSystemPower(nullptr); });
  IActionExecutor* powerKeys = program->Executors().Get(TActionFamily::Power);
  ASSERT_TRUE(powerKeys);
  const auto askPowerOff = [&] {
    TActionContext context{"showconf:1;showconf|", {}};
    powerKeys->Execute(1, 0, context);
  };
  UserIn(form->GetHandle());
  askPowerOff();
  HWND question = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (question = OursInFront({form->GetHandle()})) != nullptr; }, 10s))
      << "it never took the front; in front: " << WindowDescription(GetForegroundWindow());
  ASSERT_TRUE(qorn::testing::WaitForXKeyboardFocus(question));

  // A click into the other program, where neither Qorn's main window nor the
  // question lies.
  RECT typing{}, main{}, asked{};
  GetWindowRect(user.Window(), &typing);
  GetWindowRect(form->GetHandle(), &main);
  GetWindowRect(question, &asked);
  POINT spot{-1, -1};
  for (int y = typing.bottom - 10; y > typing.top + 10 && spot.x < 0; y -= 10)
    for (int x = typing.left + 10; x < typing.right - 10; x += 10) {
      const POINT p{x, y};
      if (!PtInRect(&main, p) && !PtInRect(&asked, p) && WindowFromPoint(p) &&
          GetAncestor(WindowFromPoint(p), GA_ROOT) == user.Window()) {
        spot = p;
        break;
      }
    }
  ASSERT_GE(spot.x, 0) << "no part of the other program is in sight";
  ASSERT_TRUE(qorn::testing::XClickAt(spot.x, spot.y)) << qorn::testing::XKeysError();
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == user.Window(); }, 10s))
      << "the click did not take the front; in front: " << WindowDescription(GetForegroundWindow());

  // Its key pressed again in that program.
  UserIn(user.Window());
  askPowerOff();
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == question; }, 10s))
      << "the question did not come back in front; in front: " << WindowDescription(GetForegroundWindow());
  ASSERT_TRUE(qorn::testing::WaitForXKeyboardFocus(question)) << "its keys would not reach it";
  ASSERT_TRUE(qorn::testing::XPressKey("Escape")) << qorn::testing::XKeysError();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(question); }, 10s)) << "Esc did not answer it";
  ExpectKeyboardBackIn(user.Window());
  EXPECT_EQ(power.sessionEnds, 0);
}

}  // namespace
