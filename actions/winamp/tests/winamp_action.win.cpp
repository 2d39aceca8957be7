// The Winamp action against a stand-in player in a process of its own
// (tools/fake_player.win.cpp): what each code sends to the player's window, the
// file of the current track read from the player's memory or its playlist file,
// a player started before the command, the notices, and the delete of a file.
// ctest-lock: winamp-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/DltForm.h"
#include "actions/winamp/WinampAction.h"
#include "displays/OnScreenDisplays.h"
#include "model/ExtSettings.h"
#include "model/Texts.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/StartProgram.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/System.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Actions;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;
using qorn::testing::WriteFileBytes;

namespace {

const fs::path FakePlayer = fs::path(QORN_BINARY_DIR) / "bin" / "fake_player.exe";

std::wstring WinPath(const fs::path& p) {
  std::wstring s = p.wstring();
  for (auto& c : s)
    if (c == L'/') c = L'\\';
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// What the displays were asked to show, one line a call.
struct TRecordingDisplays : IOnScreenDisplays {
  std::vector<std::wstring> calls;
  void ShowText(std::uint8_t kind, const std::wstring& text, int barPercent) override {
    calls.push_back(L"text " + std::to_wstring(kind) + L" " + std::to_wstring(barPercent) + L" " + text);
  }
  void ShowVolume(int) override { calls.push_back(L"volume"); }
  void ShowMute(std::uint8_t) override { calls.push_back(L"mute"); }
  void ShowInfo(const std::wstring&, const std::wstring&, bool, const std::wstring&, std::uint8_t,
                std::int32_t) override {
    calls.push_back(L"info");
  }
  void CloseInfo() override {}
  void ShowPopup(const std::wstring& caption, const std::wstring& pos, const std::wstring& time,
                 const std::wstring& text, std::uint8_t kind, std::uint8_t percent) override {
    calls.push_back(L"popup " + caption + L"|" + pos + L"|" + time + L"|" + text + L"|" + std::to_wstring(kind) + L"|" +
                    std::to_wstring(percent));
  }
  void ShowPopupTrack(const std::wstring& caption, const std::wstring& pos, const std::wstring& time,
                      const std::wstring& text, std::uint8_t percent) override {
    calls.push_back(L"track " + caption + L"|" + pos + L"|" + time + L"|" + text + L"|" + std::to_wstring(percent));
  }
  void ShowPopupVolume(std::uint8_t, std::int32_t) override { calls.push_back(L"popupvolume"); }
  // What the user chose, as the displays answer it.
  Displays::TDisplayChoices choices;
  Displays::TDisplayChoices Choices() const override { return choices; }
};

struct TEnglish : ITexts {
  std::wstring GetLngString(std::wstring_view key, std::wstring_view defaultText) const override {
    if (key == L"DltForm.recycled") return L"Move to the recycle bin";
    if (key == L"DltForm.FlatSpeedButton1") return L"Cancel (Esc)";
    return std::wstring(defaultText);
  }
  std::wstring GetLngMessage(std::wstring_view name) const override {
    return name == L"WADeleteError" ? L"could not delete" : L"";
  }
  bool IsRusLang() const override { return false; }
};

class WinampAction : public ::testing::Test {
 protected:
  TempDir dir{"winamp"};
  TExtSettings settings;
  TEnglish texts;
  TActionServices services;
  TRecordingDisplays displays;
  std::unique_ptr<TWinampAction> action;
  PROCESS_INFORMATION player{};

  void SetUp() override {
    ASSERT_EQ(FindWindowW(WinampWindowClass, nullptr), nullptr) << "a player of a test before still runs";
    services.Settings = &settings;
    services.Texts = &texts;
    Set("wapath", StringToAnsi(WinPath(dir.path()) + L"\\"));
    displays.choices.EventsShown = false;  // no notices unless a test asks
    SetOnScreenDisplays(&displays);
    action = std::make_unique<TWinampAction>(services);
  }

  void TearDown() override {
    action.reset();
    SetOnScreenDisplays(nullptr);
    WriteFileBytes(dir / "fake_player.stop", "");
    if (player.hProcess) {
      WaitForSingleObject(player.hProcess, 10000);
      CloseHandle(player.hProcess);
      CloseHandle(player.hThread);
    }
    WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) == nullptr; }, 10s);
  }

  void Set(const char* name, const std::string& value) { SetIniStg(settings, &settings.WinAmpSettings, name, value); }

  void Script(const std::string& text) {
    WriteFileBytes(dir / "fake_player.script.new", text);
    MoveFileExW(WinPath(dir / "fake_player.script.new").c_str(), WinPath(dir / "fake_player.script").c_str(),
                MOVEFILE_REPLACE_EXISTING);
  }

  void StartPlayer(const std::string& script) {
    Script(script);
    std::wstring cmd = L"\"" + WinPath(FakePlayer) + L"\" --dir \"" + WinPath(dir.path()) + L"\"";
    ASSERT_TRUE(qorn::testing::StartProgram(cmd, L"", player));
    ASSERT_TRUE(WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) != nullptr; }, 20s));
    ClearLog();
  }

  // The stand-in as "Winamp.exe" in the test's folder, which the action knows as Winamp's.
  void InstallPlayerCopy() {
    fs::copy_file(FakePlayer, dir / "Winamp.exe");
    fs::copy_file(FakePlayer.parent_path() / "Tenvora.dll", dir / "Tenvora.dll");
  }

  void ClearLog() { DeleteFileW(WinPath(dir / "fake_player.log").c_str()); }

  // The player's log once it has taken every message sent and posted so far: a
  // posted marker comes after them all.
  std::vector<std::string> Log() {
    if (HWND wnd = FindWindowW(WinampWindowClass, nullptr)) {
      PostMessageW(wnd, WM_USER, 0, 9999);
      EXPECT_TRUE(PumpUntil([&] { return ReadFileBytes(dir / "fake_player.log").find(" 9999") != std::string::npos; }, 20s));
    }
    std::vector<std::string> lines;
    for (const std::string& l : Lines(ReadFileBytes(dir / "fake_player.log")))
      if (l.find(" 9999") == std::string::npos) lines.push_back(l);
    return lines;
  }

  void Run(TWinampCode code, int held = 0) {
    TActionContext context{"0000", {}};
    action->Execute(static_cast<int>(code), held, context);
  }
};

// Only the commands (WM_COMMAND 273, WM_SYSCOMMAND 274), not the queries.
std::vector<std::string> Commands(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& l : log)
    if (l.find(" 273 ") != std::string::npos || l.find(" 274 ") != std::string::npos) out.push_back(l);
  return out;
}

TEST_F(WinampAction, EachCodeSendsOrPostsItsCommand) {
  struct Case {
    TWinampCode code;
    int held;
    const char* script;
    std::vector<std::string> log;
  } cases[] = {
      {TWinampCode::PlayPause, 0, "ipc.124=0\nipc.104=0\n", {"sent 1024 0 124"}},  // empty playlist: nothing
      {TWinampCode::PlayPause, 0, "ipc.124=3\nipc.104=0\n", {"sent 1024 0 124", "sent 1024 0 104", "sent 273 40045 0"}},
      {TWinampCode::PlayPause, 0, "ipc.124=3\nipc.104=1\n", {"sent 1024 0 124", "sent 1024 0 104", "sent 273 40046 0"}},
      {TWinampCode::PlayPause, 0, "ipc.124=3\nipc.104=3\n", {"sent 1024 0 124", "sent 1024 0 104", "sent 273 40046 0"}},
      {TWinampCode::PlayPause, 0, "ipc.124=3\nipc.104=7\n", {"sent 1024 0 124", "sent 1024 0 104"}},
      {TWinampCode::NextForward, 0, "", {"posted 273 40048 0"}},
      {TWinampCode::NextForward, 1, "", {"posted 273 40148 0"}},
      {TWinampCode::PreviousBack, 0, "", {"posted 273 40044 0"}},
      {TWinampCode::PreviousBack, 1, "", {"posted 273 40144 0"}},
      {TWinampCode::Stop, 0, "", {"sent 273 40047 0"}},
      {TWinampCode::VolumeUp, 0, "", {"sent 273 40058 0"}},
      {TWinampCode::VolumeDown, 0, "", {"sent 273 40059 0"}},
      {TWinampCode::ShowHide, 0, "ignore.sc=1\n", {"sent 274 61472 0"}},  // visible: minimized
  };
  StartPlayer("");
  for (const Case& c : cases) {
    Script(c.script);
    ClearLog();
    Run(c.code, c.held);
    EXPECT_EQ(Log(), c.log) << static_cast<int>(c.code) << " held " << c.held << " script " << c.script;
  }
}

// Show/hide brings a hidden player back, normal and in front: one minimized into
// hiding (as a player that minimizes to the notification area) is restored; one
// hidden as it was is made to come back by its own restore command.
TEST_F(WinampAction, ShowHideBringsAHiddenPlayerBack) {
  const struct {
    const char* name;
    void (*hide)(HWND);
    std::vector<std::string> commands;
  } cases[] = {
      {"minimized, then hidden",
       [](HWND wnd) {
         ShowWindow(wnd, SW_MINIMIZE);
         ShowWindow(wnd, SW_HIDE);
       },
       {}},
      {"hidden", [](HWND wnd) { ShowWindow(wnd, SW_HIDE); }, {"sent 274 61472 0", "sent 274 61728 0"}},
  };
  StartPlayer("");
  const HWND wnd = FindWindowW(WinampWindowClass, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.hide(wnd);
    ASSERT_FALSE(IsWindowVisible(wnd));
    ClearLog();
    Run(TWinampCode::ShowHide);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(wnd) && !IsIconic(wnd) && GetForegroundWindow() == wnd; }, 20s))
        << "visible " << IsWindowVisible(wnd) << " iconic " << IsIconic(wnd) << " in front "
        << (GetForegroundWindow() == wnd);
    EXPECT_EQ(Commands(Log()), c.commands);
  }
}

TEST_F(WinampAction, CloseEndsThePlayerAndOpenCloseStartsItAgain) {
  InstallPlayerCopy();
  StartPlayer("");
  Run(TWinampCode::OpenClose);
  EXPECT_EQ(Commands(Lines(ReadFileBytes(dir / "fake_player.log"))), std::vector<std::string>{"sent 273 40001 0"});
  ASSERT_TRUE(WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) == nullptr; }, 20s));
  ClearLog();
  Run(TWinampCode::OpenClose);
  ASSERT_TRUE(WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) != nullptr; }, 20s));
  EXPECT_EQ(Lines(ReadFileBytes(dir / "fake_player.log")), std::vector<std::string>{"start show=1"});
}

TEST_F(WinampAction, JumpToFileBringsItsWindowInFront) {
  StartPlayer("");
  Run(TWinampCode::JumpToFile);
  HWND jump = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    jump = FindWindowW(nullptr, WinampJumpWindowTitle);
    return jump && GetForegroundWindow() == jump;
  }, 20s)) << "the jump window " << (jump ? "is not in front" : "did not come");
  EXPECT_EQ(Commands(Log()), std::vector<std::string>{"posted 273 40194 0"});
}

TEST_F(WinampAction, CommandWaitsForAPlayerItStarted) {
  InstallPlayerCopy();
  const struct {
    const char* minimized;
    const char* start;
  } cases[] = {{"0", "start show=1"}, {"1", "start show=2"}};
  for (const auto& c : cases) {
    Set("loadminimized", c.minimized);
    ClearLog();
    Run(TWinampCode::Stop);
    EXPECT_TRUE(action->WaitsForStart());
    ASSERT_TRUE(PumpUntil([&] { return !action->WaitsForStart(); }, 20s));
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.start);
    EXPECT_EQ(Commands(log), std::vector<std::string>{"sent 273 40047 0"}) << "the command reached the new player once";
    Run(TWinampCode::OpenClose);  // closes it for the next case
    ASSERT_TRUE(WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) == nullptr; }, 20s));
  }
}

TEST_F(WinampAction, WithoutLoadIfNeedOnlyOpenCloseStartsThePlayer) {
  InstallPlayerCopy();
  Set("loadifneed", "0");
  for (TWinampCode code : {TWinampCode::PlayPause, TWinampCode::Stop, TWinampCode::NextForward, TWinampCode::TrackInfo})
    Run(code);
  EXPECT_FALSE(action->WaitsForStart());
  Run(TWinampCode::OpenClose);
  ASSERT_TRUE(WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) != nullptr; }, 20s));
  // One start, and no command before it: the commands above started nothing.
  EXPECT_EQ(Log(), std::vector<std::string>{"start show=1"});
}

// The page writes "wapath" as the user edits it; the next press works with it, an
// emptied one too (the folder is then looked up again).
TEST_F(WinampAction, TheFolderOnThePageIsTheOneUsedFromTheNextPress) {
  Set("loadifneed", "0");  // nothing starts: only the folder is looked at
  const fs::path other = dir / "Other Winamp";
  fs::create_directories(other);
  const std::wstring set = WinPath(dir.path()) + L"\\";
  const struct {
    std::string wapath;
    std::wstring folder;
  } cases[] = {
      {StringToAnsi(set), set},
      {StringToAnsi(WinPath(other)), WinPath(other) + L"\\"},
      {"", FindWinampFolder()},
      {StringToAnsi(set), set},
  };
  for (const auto& c : cases) {
    Set("wapath", c.wapath);
    Run(TWinampCode::Stop);
    EXPECT_EQ(action->Control().Folder(), c.folder) << "wapath \"" << c.wapath << "\"";
  }
}

TEST_F(WinampAction, CurrentFileFromThePlayersMemoryCutAt1024Bytes) {
  StartPlayer("ipc.125=4\nfile=C:\\Music\\Some_Song.mp3\n");
  EXPECT_EQ(action->Control().CurrentTrackFile(), L"C:\\Music\\Some_Song.mp3");
  EXPECT_EQ(Log(), (std::vector<std::string>{"sent 1024 0 125", "sent 1024 4 211"}));
  EXPECT_EQ(action->Control().CurrentTrackText(), L"Some Song");
  Script("file.nonul=1\n");
  EXPECT_EQ(action->Control().CurrentTrackFile(), std::wstring(1024, L'A'));
}

TEST_F(WinampAction, CurrentFileFromThePlaylistFileWhenTheMemoryGivesNone) {
  action->Control().SetFolder(WinPath(dir.path()));
  StartPlayer("file.none=1\nipc.124=3\nipc.125=1\nentry=C:\\a.mp3\nentry=music\\b.mp3\nentry=C:\\c.mp3\n");
  EXPECT_EQ(action->Control().CurrentTrackFile(), WinPath(dir.path()) + L"\\music\\b.mp3");
  const auto log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "sent 1024 0 120"), log.end()) << "the playlist file was not written";
}

TEST_F(WinampAction, NoticesAsTheDisplaysSay) {
  displays.choices.EventsShown = true;
  displays.choices.TextInPlaceOfPopup = false;
  StartPlayer("ipc.124=5\nipc.125=1\nipc.104=1\nipc.105.0=65000\nipc.105.1=200\nfile=C:\\x\\My_Song.mp3\n");
  Run(TWinampCode::PlayPause);
  Run(TWinampCode::Stop);
  ASSERT_EQ(displays.calls.size(), 2u);
  EXPECT_EQ(displays.calls[0], L"popup WinAmp Play|2/5|1:05/3:20|My Song\r\nNo TAG|0|0");
  displays.calls.clear();
  Run(TWinampCode::NextForward, 1);
  ASSERT_TRUE(PumpUntil([&] { return !displays.calls.empty(); }, 20s));
  EXPECT_EQ(displays.calls, std::vector<std::wstring>{L"track WinAmp Seek|2/5|1:05/3:20|My Song|33"});

  displays.calls.clear();
  displays.choices.TextInPlaceOfPopup = true;
  Run(TWinampCode::PlayPause);
  Run(TWinampCode::TrackInfo);  // nothing on the text display
  Run(TWinampCode::NextForward, 1);
  ASSERT_TRUE(PumpUntil([&] { return displays.calls.size() == 2; }, 20s));
  EXPECT_EQ(displays.calls, (std::vector<std::wstring>{L"text 3 0 WinAmp Play     2/5     [01:05/03:20]\rMy Song",
                                                       L"text 4 33 1:05/3:20 My Song"}));

  // Show events off: only the track information, on the popup.
  displays.calls.clear();
  displays.choices.EventsShown = false;
  displays.choices.TextInPlaceOfPopup = false;
  Set("wanotaginfo", "<b>%filename%</b>");
  Run(TWinampCode::PlayPause);
  Run(TWinampCode::TrackInfo);
  EXPECT_EQ(displays.calls, std::vector<std::wstring>{L"popup WinAmp Track information|2/5|1:05/3:20|<b>My Song</b>|0|0"});

  // An empty playlist: nothing on the popup, a line on the text display.
  displays.calls.clear();
  displays.choices.EventsShown = true;
  Script("ipc.124=0\n");
  Run(TWinampCode::Stop);
  displays.choices.TextInPlaceOfPopup = true;
  Run(TWinampCode::Stop);
  EXPECT_EQ(displays.calls, std::vector<std::wstring>{L"text 3 0 The playlist is empty"});
}

TEST_F(WinampAction, SeekOfAStreamShowsZeroPercent) {
  displays.choices.EventsShown = true;
  displays.choices.TextInPlaceOfPopup = false;
  StartPlayer("ipc.124=1\nipc.105.0=5000\nipc.105.1=-1\nfile=C:\\radio.mp3\n");
  Run(TWinampCode::NextForward, 1);
  ASSERT_TRUE(PumpUntil([&] { return !displays.calls.empty(); }, 20s));
  EXPECT_EQ(displays.calls, std::vector<std::wstring>{L"track WinAmp Seek|1/1||radio|0"});
}

TEST_F(WinampAction, DeleteWithoutConfirmationSkipsOrStopsAtTheLast) {
  Set("delwoconfirm", "1");
  const fs::path track = dir / "track.mp3";
  const struct {
    const char* position;
    const char* command;
  } cases[] = {{"1", "sent 273 40047 0"}, {"0", "posted 273 40048 0"}};  // last of two: stop; first: next
  StartPlayer("");
  for (const auto& c : cases) {
    WriteFileBytes(track, "x");
    Script(std::string("ipc.124=2\nipc.125=") + c.position + "\nfile=" + StringToAnsi(WinPath(track)) + "\n");
    ClearLog();
    Run(TWinampCode::DeleteTrack);
    ASSERT_TRUE(PumpUntil([&] { return !fs::exists(track); }, 20s));
    EXPECT_EQ(Commands(Log()), std::vector<std::string>{c.command});
  }
}

// A file the shell could not delete: a permanent delete is tried once more (the
// holder may have let go by then), a move to the recycle bin never becomes a
// permanent delete; a file still there is reported. Each step waits on the clock.
TEST_F(WinampAction, AFileTheShellCouldNotDeleteIsDeletedForGoodOnlyWhenNotRecycled) {
  const struct {
    const char* name;
    bool recycle;
    bool heldThroughout;
    bool gone;
  } cases[] = {
      {"for good, held throughout", false, true, false},
      {"for good, let go after the shell's try", false, false, true},
      {"recycled, let go after the shell's try", true, false, false},
  };
  const fs::path track = dir / "held.mp3";
  StartPlayer("");
  TManualClock clock;
  TClockOverride useClock(clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(track, "x");
    // Held open without delete sharing: neither the shell nor DeleteFile can remove it.
    HANDLE held =
        CreateFileW(WinPath(track).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Script("ipc.124=1\nfile=" + StringToAnsi(WinPath(track)) + "\n");
    qorn::testing::TRecordedMessages answers;
    TDialogServiceOverride over(answers);
    Set("delwoconfirm", c.recycle ? "0" : "1");
    Run(TWinampCode::DeleteTrack);
    if (c.recycle) {
      TDltForm* form = action->Confirmation();
      ASSERT_NE(form, nullptr);
      form->recycled->SetChecked(true);
      form->FlatSpeedButton6->Click();
    }
    clock.Advance(250);
    ASSERT_TRUE(PumpDueTimers());  // the shell's try
    EXPECT_TRUE(fs::exists(track));
    if (!c.heldThroughout) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
    for (int step = 0; step < 2; ++step) {
      clock.Advance(250);
      ASSERT_TRUE(PumpDueTimers());
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(fs::exists(track), !c.gone);
    EXPECT_EQ(answers.texts, c.gone ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"could not delete"});
  }
}

// Without Winamp every command would go nowhere: the key is told in the text
// display, whatever the notices say, and in the words of the language files.
TEST_F(WinampAction, AKeyThatCannotReachWinampIsTold) {
  const struct {
    const char* name;
    const char* loadIfNeed;
    TWinampCode code;
    const wchar_t* told;
  } cases[] = {
      {"not to be started", "0", TWinampCode::PlayPause, L"text 5 0 Winamp is not running."},
      {"not to be started, delete", "0", TWinampCode::DeleteTrack, L"text 5 0 Winamp is not running."},
      {"not to be started, information", "0", TWinampCode::TrackInfo, L"text 5 0 Winamp is not running."},
      {"none to start", "1", TWinampCode::Stop, L"text 5 0 Winamp is not running, and it could not be started."},
      {"none to open", "0", TWinampCode::OpenClose, L"text 5 0 Winamp is not running, and it could not be started."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set("loadifneed", c.loadIfNeed);
    displays.calls.clear();
    Run(c.code);
    EXPECT_FALSE(action->WaitsForStart());
    Pump(100ms);
    EXPECT_EQ(displays.calls, std::vector<std::wstring>{c.told});
  }
}

TEST_F(WinampAction, NoQuestionWithoutAPlayingWinamp) {
  const struct {
    const char* name;
    const char* loadIfNeed;
  } cases[] = {{"not started on demand", "0"}, {"none to start", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set("loadifneed", c.loadIfNeed);
    Run(TWinampCode::DeleteTrack);
    Pump(50ms);
    EXPECT_EQ(action->Confirmation(), nullptr);
    EXPECT_EQ(FindWindowW(L"TDltForm", nullptr), nullptr);
  }
}

TEST_F(WinampAction, ConfirmationDeletesTheFileItShowed) {
  const fs::path first = dir / "first.mp3", second = dir / "second.mp3";
  WriteFileBytes(first, "1");
  WriteFileBytes(second, "2");
  StartPlayer("ipc.124=2\nfile=" + StringToAnsi(WinPath(first)) + "\n");
  Run(TWinampCode::DeleteTrack);
  TDltForm* form = action->Confirmation();
  ASSERT_NE(form, nullptr);
  EXPECT_NE(form->Label1->GetCaption().find(WinPath(first)), std::wstring::npos);
  Run(TWinampCode::DeleteTrack);  // a second request while it is open
  EXPECT_EQ(action->Confirmation(), form);
  Script("ipc.124=2\nipc.125=1\nfile=" + StringToAnsi(WinPath(second)) + "\n");  // the player moves on
  qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "winamp_delete_confirmation.png");
  form->FlatSpeedButton6->Click();
  EXPECT_EQ(action->Confirmation(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !fs::exists(first); }, 20s));
  EXPECT_TRUE(fs::exists(second));
}

void TypeKey(WORD key) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = key;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

// The window of control in front, and control holding the keyboard focus.
bool FocusInFront(TWinControl* control, HWND topLevel) {
  const HWND wnd = control->GetHandle();
  return WaitFor(
      [&] {
        if (GetForegroundWindow() != topLevel) SetForegroundWindow(topLevel);
        if (GetFocus() != wnd) SetFocus(wnd);
        return GetForegroundWindow() == topLevel && GetFocus() == wnd;
      },
      30s);
}

// Enter and Esc are the confirmation's keys while it is in front, and only then.
TEST_F(WinampAction, ConfirmationKeysAreItsOwnOnlyInFront) {
  const fs::path track = dir / "keys.mp3";
  StartPlayer("ipc.124=2\nfile=" + StringToAnsi(WinPath(track)) + "\n");

  // Another program's window (here: the test's own editor) keeps its Enter.
  TForm* other = CreateFormNew<TForm>(Application);
  other->SetBounds(50, 50, 300, 200);
  auto* memo = new TMemo(other);
  memo->SetParent(other);
  memo->SetBounds(8, 8, 260, 140);
  other->Show();
  WriteFileBytes(track, "x");
  Run(TWinampCode::DeleteTrack);
  ASSERT_NE(action->Confirmation(), nullptr);
  ASSERT_TRUE(FocusInFront(memo, other->GetHandle()));
  ClearLog();
  TypeKey(VK_ESCAPE);
  TypeKey('A');
  TypeKey(VK_RETURN);
  // Once the editor has the line break, the keys before it have been handled too.
  ASSERT_TRUE(PumpUntil([&] { return memo->GetText().find(L"\r\n") != std::wstring::npos; }, 20s))
      << "Enter typed elsewhere did not reach that window";
  EXPECT_NE(action->Confirmation(), nullptr) << "keys typed elsewhere answered the confirmation";
  EXPECT_TRUE(fs::exists(track));

  // Esc in front cancels: nothing deleted.
  ASSERT_TRUE(FocusInFront(action->Confirmation()->FlatSpeedButton6, action->Confirmation()->GetHandle()));
  TypeKey(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return action->Confirmation() == nullptr; }, 20s));
  EXPECT_TRUE(fs::exists(track));
  EXPECT_EQ(Commands(Log()), std::vector<std::string>{}) << "a delete began: Winamp was moved on";

  // Enter in front deletes the file it shows.
  Run(TWinampCode::DeleteTrack);
  ASSERT_NE(action->Confirmation(), nullptr);
  ASSERT_TRUE(FocusInFront(action->Confirmation()->FlatSpeedButton6, action->Confirmation()->GetHandle()));
  TypeKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return action->Confirmation() == nullptr; }, 20s));
  EXPECT_TRUE(PumpUntil([&] { return !fs::exists(track); }, 20s));
  delete other;
}

}  // namespace
