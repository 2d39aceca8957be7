// The main window in this process, over a settings folder of its own: the timers
// that keep the monitor off reach only the power seam, a lock or a resume turns
// the monitor back on, the power action switches the monitor with those timers and
// Esc in the last minute of its countdown stops it, a plug-in's button reaches the bindings, closing is
// refused while the settings load, it ends an open capture dialog and capture mode
// and an import under way, its save counts the keys pressed just before, and
// what keys set off runs whatever becomes of the window's handle;
// its caption carries the program's own icon; without a tray icon the icon goes
// and comes with the window.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "vcl/Win.h"
#include <wtsapi32.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/program/tests/MarkerKey.h"
#include "model/Settings.h"
#include "core/settings/SettingsArchive.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsTransfer.h"
#include "core/utils/SystemPower.h"
#include "displays/DimmingOverlay.h"
#include "displays/OnScreenDisplays.h"
#include "vcl/Clock.h"
#include "vcl/ScopeGuards.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "testing/IconPixels.h"
#include "testing/TempDir.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/WinTesting.h"

namespace {

using namespace std::chrono_literals;

struct PowerCall {
  std::string what;
  std::int64_t value;
  friend bool operator==(const PowerCall&, const PowerCall&) = default;
};

struct RecordingPower : ISystemPower {
  std::vector<PowerCall> calls;
  void MonitorPower(std::uintptr_t, int state) override { calls.push_back({"monitor", state}); }
  void SetExecutionState(std::uint32_t flags) override { calls.push_back({"state", flags}); }
  bool EndSession(std::uint32_t flags) override {
    calls.push_back({"end session", flags});
    return true;
  }
  bool SetPowerState(bool suspend, bool) override {
    calls.push_back({"power state", suspend});
    return true;
  }
  void StartScreenSaver() override { calls.push_back({"screen saver", 0}); }
  void DisableMouse(bool disable) override { calls.push_back({"mouse off", disable}); }
  void LockWorkstation() override { calls.push_back({"lock", 0}); }
  bool EmptyRecycleBin() override {
    calls.push_back({"recycle bin", 0});
    return true;
  }
  bool saw(const PowerCall& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

struct MainWindowForm : ::testing::Test {
  qorn::testing::TempDir dir{"mainwindowform"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  RecordingPower power;
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;

  void SetUp() override {
    SetSystemPower(&power);
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
  }
  void TearDown() override {
    delete form;
    SetSystemPower(nullptr);
    SettingsFolder.clear();
    SettingsLoading = 0;
    // The next test's first run starts from nothing, its counter too.
    if (program) program->Settings().Records() = TSettingsRecords{};
  }
  LRESULT Send(UINT msg, WPARAM wp, LPARAM lp) { return SendMessageW(form->GetHandle(), msg, wp, lp); }
};

TEST_F(MainWindowForm, TheMonitorOffTimersGoOnlyThroughThePowerSeam) {
  const PowerCall monitorOff{"monitor", 2};
  const PowerCall keepOn{"state", ES_CONTINUOUS};
  const PowerCall keepAwake{"state", ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED};

  // Until the ticks came, with room for a machine ten times slower (the timers
  // run every millisecond and every second).
  auto ticksUntil = [](const std::function<bool()>& done) {
    const std::uint64_t end = ClockNowMs() + 20'000;
    while (!done() && ClockNowMs() < end) Pump(5ms);
    return done();
  };
  program->Monitor().MonitorOffTimer().SetEnabled(true);
  EXPECT_TRUE(ticksUntil([&] { return power.saw(monitorOff) && power.saw(keepOn); }))
      << "alone, the monitor timer keeps the continuous state";
  EXPECT_FALSE(power.saw(keepAwake));

  program->Monitor().AwakeTimer().SetEnabled(true);
  power.calls.clear();
  EXPECT_TRUE(ticksUntil([&] { return power.saw(monitorOff) && power.saw(keepAwake); }));
  EXPECT_FALSE(power.saw(keepOn)) << "the awake timer owns the execution state while it runs";

  // A lock (and likewise a resume) turns the monitor back on and stops both timers.
  program->Monitor().SwitchMonitorOff();
  power.calls.clear();
  Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
  EXPECT_TRUE(ticksUntil([&] { return power.saw({"monitor", -1}); }));
  EXPECT_FALSE(program->Monitor().MonitorOffTimer().GetEnabled());
  EXPECT_FALSE(program->Monitor().AwakeTimer().GetEnabled());
  EXPECT_FALSE(program->Monitor().MonitorIsOff());
  Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);

  program->Monitor().SwitchMonitorOff();
  program->Monitor().MonitorOffTimer().SetEnabled(false);  // its ticks would only add to the log
  power.calls.clear();
  EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), TRUE);
  EXPECT_TRUE(ticksUntil([&] { return power.saw({"monitor", -1}); }));
  EXPECT_EQ(power.calls, (std::vector<PowerCall>{{"mouse off", 0}, {"state", ES_CONTINUOUS}, {"monitor", -1}}));
  // With the monitor on, nothing is sent.
  power.calls.clear();
  EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), TRUE);
  EXPECT_TRUE(power.calls.empty());
}

// Counts what the power countdown shows and closes.
struct InfoCounter final : IOnScreenDisplays {
  int shown = 0;
  int closed = 0;
  void ShowText(std::uint8_t, const std::wstring&, int) override {}
  void ShowVolume(int) override {}
  void ShowMute(std::uint8_t) override {}
  void ShowInfo(const std::wstring&, const std::wstring&, bool, const std::wstring&, std::uint8_t,
                std::int32_t) override {
    ++shown;
  }
  void CloseInfo() override { ++closed; }
  void ShowPopup(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&, std::uint8_t,
                 std::uint8_t) override {}
  void ShowPopupTrack(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                      std::uint8_t) override {}
  void ShowPopupVolume(std::uint8_t, std::int32_t) override {}
};

TEST_F(MainWindowForm, ThePowerActionKeepsTheMonitorOffWithTheseTimersAndEscStopsItsCountdown) {
  TManualClock clock;
  TClockOverride useClock(clock);
  InfoCounter displays;
  SetOnScreenDisplays(&displays);
  const TOnExit restore([] { SetOnScreenDisplays(nullptr); });
  IActionExecutor* executor = program->Executors().Get(TActionFamily::Power);
  ASSERT_NE(executor, nullptr);
  auto press = [&](int subCode, const std::string& params) {
    TActionContext context{params, {}};
    executor->Execute(subCode, 0, context);
  };
  auto indexOf = [&](const PowerCall& call) {
    return std::find(power.calls.begin(), power.calls.end(), call) - power.calls.begin();
  };

  press(6, "");
  EXPECT_TRUE(program->Monitor().MonitorIsOff());
  EXPECT_TRUE(program->Monitor().MonitorOffTimer().GetEnabled());
  EXPECT_TRUE(program->Monitor().AwakeTimer().GetEnabled());
  EXPECT_EQ(power.calls, (std::vector<PowerCall>{{"mouse off", 1}}));
  clock.Advance(5);
  ASSERT_TRUE(PumpDueTimers());
  EXPECT_TRUE(power.saw({"monitor", 2}));

  // Another key while it is off: the monitor on first, step by step, then the action.
  power.calls.clear();
  press(7, "");
  EXPECT_EQ(power.calls, (std::vector<PowerCall>{{"mouse off", 0}})) << "the rest waits for the steps";
  EXPECT_FALSE(program->Monitor().AwakeTimer().GetEnabled());
  for (int i = 0; i < 2; ++i) {
    clock.Advance(100);
    ASSERT_TRUE(PumpDueTimers());
  }
  EXPECT_FALSE(program->Monitor().MonitorOffTimer().GetEnabled());
  ASSERT_TRUE(power.saw({"screen saver", 0}));
  EXPECT_LT(indexOf({"state", ES_CONTINUOUS}), indexOf({"monitor", -1}));
  EXPECT_EQ(indexOf({"monitor", -1}) + 1, indexOf({"screen saver", 0}));

  // A power-off in 30 s: its last minute at once; Esc through the engine ends it.
  press(1, "use_timer:1;use_timer|timer_moment:0;timer_moment|timer_time:00:00:30;timer_time|");
  EXPECT_EQ(displays.shown, 1);
  clock.Advance(1000);
  ASSERT_TRUE(PumpDueTimers());
  EXPECT_EQ(displays.shown, 2) << "the last minute's display";
  program->Engine().KeyCallback(VK_ESCAPE, 1, 0, KeyMsgDown);
  program->Engine().KeyCallback(VK_ESCAPE, 1, 0, KeyMsgUp);
  EXPECT_TRUE(PumpUntil([&] { return displays.closed == 1; }));
  power.calls.clear();
  clock.Advance(60'000);
  ASSERT_TRUE(PumpDueTimers());
  EXPECT_FALSE(power.saw({"end session", EWX_POWEROFF})) << "the countdown was stopped";
  EXPECT_EQ(displays.shown, 2);
}

TEST_F(MainWindowForm, APluginButtonReachesItsBindingFromOurOwnMemory) {
  TKeyRecord button;
  button.Name = "Remote power";
  button.Vk = 1;
  button.Code2 = 1;
  button.Msg = 0;
  button.Modifiers = NoModifiers;
  button.ActionCode = 101;
  button.PluginKeyName = "KEY_POWER";
  ASSERT_TRUE(program->Engine().GlobalTable().Add(button));

  static const char bound[] = "KEY_POWER";
  static const char unbound[] = "KEY_MUTE";
  static const char empty[] = "";
  struct Case {
    WPARAM event;
    const char* name;
    LRESULT expected;
  };
  const Case cases[] = {{PluginKeyEvent, bound, KeyTaken},
                        {PluginKeyEvent, unbound, KeyPassed},
                        {PluginKeyEvent, empty, KeyPassed},
                        {1, bound, KeyPassed},
                        {3, bound, KeyPassed}};
  for (const Case& c : cases)
    EXPECT_EQ(Send(WM_PLUGINKEY, c.event, reinterpret_cast<LPARAM>(c.name)), c.expected)
        << "event " << c.event << ", name '" << c.name << "'";
}

TEST_F(MainWindowForm, ItsCaptionAndTaskbarIconsAreTheProgramsOwn) {
  // Both sizes of the window class's icon are the images of the program's icon file,
  // the small one (the caption's) drawn from its own 16-pixel image, not shrunk.
  const auto iconFile = std::filesystem::path(QORN_BINARY_DIR) / "generated" / "icon" / "Qorn.ico";
  const int small = GetSystemMetrics(SM_CXSMICON), big = GetSystemMetrics(SM_CXICON);
  const auto drawn = qorn::testing::IconFilePixels(iconFile, big);
  ASSERT_EQ(drawn.size(), std::size_t(big * big)) << iconFile;
  // The key's blue face below its letter: a blank or foreign picture is no match.
  EXPECT_EQ(drawn[(big * 3 / 4) * big + big / 4], 0x2E6FD8u);

  HWND wnd = form->GetHandle();
  const auto bigIcon = reinterpret_cast<HICON>(GetClassLongPtrW(wnd, GCLP_HICON));
  const auto smallIcon = reinterpret_cast<HICON>(GetClassLongPtrW(wnd, GCLP_HICONSM));
  ASSERT_NE(bigIcon, nullptr) << "the program carries no MAINICON";
  ASSERT_NE(smallIcon, nullptr);
  EXPECT_EQ(qorn::testing::IconPixels(bigIcon, big), drawn);
  EXPECT_EQ(qorn::testing::IconWidth(smallIcon), small);
  EXPECT_EQ(qorn::testing::IconPixels(smallIcon, small), qorn::testing::IconFilePixels(iconFile, small));

  form->Show();
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return IsWindowVisible(wnd) != 0; }, 10s));
  EXPECT_TRUE(qorn::testing::SaveWindowShot(wnd, qorn::testing::ScreenshotDir() / "main_window_icon.png"));
}

TEST_F(MainWindowForm, ClosingIsRefusedWhileTheSettingsLoad) {
  const auto stg = dir.path() / "stg.db";
  ASSERT_TRUE(std::filesystem::exists(stg));
  ASSERT_EQ(std::filesystem::file_size(stg), 0u) << "a first run starts with an empty file";
  SettingsLoading = 1;
  EXPECT_FALSE(form->CloseQuery());
  EXPECT_EQ(std::filesystem::file_size(stg), 0u) << "a refused close saves nothing";
  SettingsLoading = 0;
  EXPECT_TRUE(form->CloseQuery());
  EXPECT_EQ(std::filesystem::file_size(stg), SettingsFileSizeAllFonts);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "profile.db"));
}

// "No tray icon": minimising or closing to the tray hides the icon with the window,
// and a second start (its restore message) brings both back.
TEST_F(MainWindowForm, WithoutATrayIconTheIconGoesAndComesWithTheWindow) {
  TMainSettings& settings = program->Settings().Records().Main;
  settings.optnotrayicon = 1;
  settings.optclose = 1;
  form->Show();
  Pump(10ms);
  const struct {
    const char* what;
    UINT msg;
    WPARAM wp;
    bool icon;
  } steps[] = {
      {"minimise", WM_SYSCOMMAND, SC_MINIMIZE, false},
      {"second start", WM_RESTOREMAIN, 0, true},
      {"close to the tray", WM_SYSCOMMAND, SC_CLOSE, false},
      {"second start again", WM_RESTOREMAIN, 0, true},
  };
  for (const auto& step : steps) {
    Send(step.msg, step.wp, 0);
    Pump(10ms);
    EXPECT_EQ(program->Tray().tray->GetIconVisible(), step.icon) << step.what;
  }
  EXPECT_TRUE(IsWindow(form->GetHandle())) << "closing to the tray closes nothing";
  // With the icon wanted, minimising leaves it.
  settings.optnotrayicon = 0;
  Send(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(10ms);
  EXPECT_TRUE(program->Tray().tray->GetIconVisible());
  Send(WM_RESTOREMAIN, 0, 0);
}

// What the test does once the capture dialog is up, from a timer of its own loop;
// a dialog the close did not end is ended after a while, and the test fails on it.
std::function<void()> whileDialogOpen;
void CALLBACK RunWhileDialogOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::move(whileDialogOpen);
  whileDialogOpen = nullptr;
  if (action) action();
}
void CALLBACK AbortDialog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (MainForm) MainForm->InputDialog().SetModalResult(mrAbort);
}

struct CountingExecutor : IActionExecutor {
  int runs = 0;
  void Execute(int, int, TActionContext&) override { ++runs; }
};

TEST_F(MainWindowForm, ClosingEndsAnOpenCaptureDialogAndCaptureMode) {
  CountingExecutor tools;
  program->Executors().Set(TActionFamily::OtherTools, &tools);
  TKeyRecord f14;
  f14.Name = "Tool key";
  f14.Vk = VK_F14;
  f14.Code2 = 0x64;
  f14.Msg = KeyMsgDown;
  f14.Modifiers = std::string(NoModifiers);
  f14.ActionCode = 101;
  ASSERT_TRUE(program->Engine().GlobalTable().Add(f14));
  form->Show();
  bool captureModeWhileOpen = false;
  whileDialogOpen = [&] {
    captureModeWhileOpen = program->Engine().CaptureMode();
    program->Tray().N5Click(nullptr);  // the tray's exit closes the window
  };
  SetTimer(nullptr, 0, 30, RunWhileDialogOpen);
  const UINT_PTR guard = SetTimer(nullptr, 0, 10'000, AbortDialog);
  EXPECT_EQ(form->ShowInputForm(1), mrCancel);
  KillTimer(nullptr, guard);
  EXPECT_TRUE(captureModeWhileOpen);
  EXPECT_FALSE(program->Engine().CaptureMode()) << "the next key would be swallowed";
  EXPECT_FALSE(form->InputDialog().Showing());
  EXPECT_FALSE(form->InputDialog().GetVisible());
  EXPECT_TRUE(qorn::testing::WaitFor([] { return !Form_Fog || Form_Fog->Phase() == TForm_Fog::TPhase::Hidden; }, 3s))
      << "the overlay goes with the dialog";
  // The next key is looked up again and runs its binding.
  EXPECT_EQ(program->Engine().KeyCallback(VK_F14, 0x64, 0, KeyMsgDown), KeyTaken);
  program->Engine().RunPending();
  EXPECT_EQ(tools.runs, 1);
}

// Qorn turned off from the tray hears no key: Add's capture dialog says so instead
// of asking for one, and Esc, which only the window hears now, closes it; turned on
// again while the dialog is open, it asks for the key and takes the next one.
TEST_F(MainWindowForm, WhileQornIsOffTheCaptureDialogSaysSoAndEscClosesIt) {
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  TInputForm& dialog = form->InputDialog();
  form->Show();
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(language));
    ASSERT_TRUE(program->SetLanguage(language));
    const std::wstring offPrompt = program->Language().GetLngString(L"Str.CaptureQornOff");
    const std::wstring keyPrompt = program->Language().GetLngString(L"InputForm.L_PressKey");
    ASSERT_FALSE(offPrompt.empty());
    program->Tray().N11Click(nullptr);  // the tray's "Turn off"
    ASSERT_FALSE(program->HookInstalled());

    std::wstring prompt;
    bool modifiersShown = true;
    whileDialogOpen = [&] {
      prompt = dialog.L_PressKey->GetCaption();
      modifiersShown = dialog.Panel1->GetVisible() || dialog.Panel2->GetVisible();
      EXPECT_TRUE(qorn::testing::SaveWindowShot(
          dialog.GetHandle(),
          qorn::testing::ScreenshotDir() / ("input_form_qorn_off_" + StringToAnsi(language) + ".png")));
      // Esc as the keyboard brings it, to the window with the focus.
      HWND focus = GetFocus();
      PostMessageW(focus ? focus : dialog.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    };
    SetTimer(nullptr, 0, 30, RunWhileDialogOpen);
    UINT_PTR guard = SetTimer(nullptr, 0, 10'000, AbortDialog);
    form->KeysFrame->MainActnAdd->Click();
    KillTimer(nullptr, guard);
    EXPECT_EQ(prompt, offPrompt);
    EXPECT_FALSE(modifiersShown) << "no modifiers are heard while Qorn is off";
    EXPECT_EQ(dialog.GetModalResult(), TInputForm::ResultEscaped) << "Esc did not close the dialog";
    EXPECT_FALSE(dialog.GetVisible());
    EXPECT_EQ(program->Engine().GlobalTable().Count, 0u);

    // Turned on while the dialog is open, it asks for the key and takes it.
    std::wstring promptOn;
    whileDialogOpen = [&] {
      program->Tray().N11Click(nullptr);  // "Turn on"
      qorn::testing::WaitFor([&] { return dialog.L_PressKey->GetCaption() != offPrompt; }, 3s);
      promptOn = dialog.L_PressKey->GetCaption();
      program->Engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgDown);
    };
    SetTimer(nullptr, 0, 30, RunWhileDialogOpen);
    guard = SetTimer(nullptr, 0, 10'000, AbortDialog);
    EXPECT_EQ(form->ShowInputForm(1), TInputForm::ResultKeyCaptured);
    KillTimer(nullptr, guard);
    EXPECT_TRUE(program->HookInstalled());
    EXPECT_EQ(promptOn, keyPrompt);
    EXPECT_EQ(program->Engine().CapturedKeyEvent().Vk, VK_F13);
  }
}

// The close ends an import of the program page under way: the folder is left whole,
// and what the close saved is what is in force.
TEST_F(MainWindowForm, ClosingDuringAnImportLeavesTheFolderWholeAndSavesWhatIsInForce) {
  TMainSettings& settings = program->Settings().Records().Main;
  const qorn::testing::TempDir elsewhere{"mainwindowarchive"};
  const std::filesystem::path archive = elsewhere.path() / "many.vbz";
  settings.optmultiact = 1;
  std::vector<TArchiveEntry> entries = {{"stg.db", StoreSettingsFile(program->Settings().Records())}};
  for (std::size_t i = 0; i + 1 < MaxSettingsArchiveFiles; ++i)
    entries.push_back({"macros\\bulk\\" + std::to_string(i) + ".mcr", "x"});
  qorn::testing::WriteFileBytes(archive, StoreSettingsArchive(entries));
  settings.optmultiact = 0;
  ASSERT_TRUE(program->Settings().saveprogramsetting(program->KeyPressCount()));
  qorn::testing::TRecordedMessages answers;
  answers.files = {archive.wstring()};
  TDialogServiceOverride useAnswers(answers);
  TProgramSettingsFrame& page = *form->ProgramSettingsFrame;
  page.M_ImportSettingsClick(nullptr);
  ASSERT_TRUE(page.SettingsTransfer().Importing());
  bool canClose = true;
  form->FormCloseQuery(nullptr, canClose);
  EXPECT_TRUE(canClose);
  EXPECT_FALSE(page.SettingsTransfer().Importing()) << "the import ended with the close";
  EXPECT_TRUE(answers.texts.empty()) << "a closing window tells nothing of it";
  // Either way, what the close saved is what is in force, and nothing is left half-done.
  TSettingsRecords saved;
  LoadSettingsFile(qorn::testing::ReadFileBytes(dir.path() / "stg.db"), saved);
  EXPECT_EQ(saved.Main.optmultiact, settings.optmultiact);
  const bool imported = std::filesystem::exists(dir.path() / "macros" / "bulk");
  EXPECT_EQ(settings.optmultiact, imported ? 1 : 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::wstring path = entry.path().wstring();
    EXPECT_FALSE(path.ends_with(L".new") || path.ends_with(L".qorn-save") || path.ends_with(L".qorn-old") ||
                 path.ends_with(L"qorn-journal"))
        << StringToAnsi(path);
  }
}

TEST_F(MainWindowForm, KeysTakenJustBeforeTheCloseAreInItsSave) {
  // Two key-ups whose counting still waits in the window's queue.
  program->Engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgUp);
  program->Engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgUp);
  ASSERT_TRUE(program->Engine().HasPending());
  ASSERT_TRUE(form->CloseQuery());
  TSettingsRecords saved;
  LoadSettingsFile(qorn::testing::ReadFileBytes(dir.path() / "stg.db"), saved);
  EXPECT_EQ(saved.Main.KeyPressCount, 2);
}

TEST_F(MainWindowForm, WhatKeysSetOffRunsAfterTheWindowRemadeItsHandle) {
  // The class library remakes a window's handle when a style of it changes; the
  // key engine's queued work never depended on the main window's.
  const HWND first = form->GetHandle();
  form->RecreateWnd();
  form->HandleNeeded();
  ASSERT_NE(form->GetHandle(), first);
  ASSERT_FALSE(IsWindow(first));
  const std::int32_t before = program->KeyPressCount();
  program->Engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgUp);
  ASSERT_TRUE(program->Engine().HasPending());
  EXPECT_TRUE(PumpUntil([&] { return !program->Engine().HasPending(); })) << "the key's counting never ran";
  EXPECT_EQ(program->KeyPressCount(), before + 1);
}

bool SendKey(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return SendInput(1, &input, sizeof input) == 1;
}

TEST_F(MainWindowForm, KeysThatPassedTheHookJustBeforeTheCloseAreInItsSave) {
  // F13 is bound to nothing: the hook lets it pass at once and reports it a moment
  // later, when this thread takes its messages. It takes none here (the keys go
  // from another thread: a thread that sends input takes its sent messages while the
  // hooks see it). Once the marker sent after F13 shows as down, the hook has seen
  // F13 and holds its report.
  bool sent = false, through = false;
  std::thread keyboard([&] {
    sent = SendKey(VK_F13, false) && SendKey(VK_F13, true) && qorn::testing::SendMarkerKey(false);
    const auto markerDown = [] { return (GetAsyncKeyState(qorn::testing::MarkerVk) & 0x8000) != 0; };
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (sent && !markerDown() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    through = markerDown();
    sent = qorn::testing::SendMarkerKey(true) && sent;
  });
  keyboard.join();
  ASSERT_TRUE(sent);
  ASSERT_TRUE(through) << "the marker never came through the hooks";
  ASSERT_TRUE(form->CloseQuery());
  TSettingsRecords saved;
  LoadSettingsFile(qorn::testing::ReadFileBytes(dir.path() / "stg.db"), saved);
  EXPECT_EQ(saved.Main.KeyPressCount, 1) << "a key pressed before the close is counted in its save";
}

}  // namespace
