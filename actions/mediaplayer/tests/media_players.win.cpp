// The media players against stand-ins in processes of their own
// (tools/fake_player.win.cpp registers each player's window class): what the
// commands deliver, the titles each player hands over its own way, the
// media-player executor with its popups, a player it starts, Foobar2000's
// program and the iTunes workers.
// ctest-lock: winamp-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "actions/mediaplayer/MediaPlayerAction.h"
#include "actions/mediaplayer/MediaPlayers.h"
#include "actions/SyntheticInput.h"
#include "displays/OnScreenDisplays.h"
#include "model/ExtSettings.h"
#include "testing/PumpApplication.h"
#include "testing/StartProgram.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/System.h"

using namespace Actions;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;
using qorn::testing::WriteFileBytes;

namespace {

const fs::path Bin = fs::path(QORN_BINARY_DIR) / "bin";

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

struct TRecordingDisplays : IOnScreenDisplays {
  std::vector<std::wstring> calls;
  void ShowText(std::uint8_t, const std::wstring& text, int) override { calls.push_back(L"text " + text); }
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
};

class MediaPlayers : public ::testing::Test {
 protected:
  TempDir dir{"players"};
  std::vector<PROCESS_INFORMATION> started;
  std::wstring windowClass;
  // Some players' classes are common ones (Zoom Player's "TMainForm" is also the class
  // of a Qorn main window another test may show): their title tells them apart.
  std::wstring windowTitle;

  void TearDown() override {
    WriteFileBytes(dir / "fake_player.stop", "");
    for (PROCESS_INFORMATION& p : started) {
      if (WaitForSingleObject(p.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(p.hProcess, 1);
      CloseHandle(p.hProcess);
      CloseHandle(p.hThread);
    }
    // a stand-in the action started itself is not among those
    if (!windowClass.empty()) {
      EXPECT_TRUE(WaitFor([&] { return Window() == nullptr; }, 20s));
    }
    SetOnScreenDisplays(nullptr);
  }

  void Script(const std::string& text) {
    WriteFileBytes(dir / "fake_player.script.new", text);
    MoveFileExW(WinPath(dir / "fake_player.script.new").c_str(), WinPath(dir / "fake_player.script").c_str(),
                MOVEFILE_REPLACE_EXISTING);
  }

  HWND Window() const { return FindWindowW(windowClass.c_str(), windowTitle.empty() ? nullptr : windowTitle.c_str()); }

  // The stand-in with the player's window class and title, taking every message.
  void StartPlayer(TPlayer player, const std::string& script) {
    const TPlayerWindow w = PlayerWindowOf(player);
    ASSERT_NE(w.Class, nullptr);
    windowClass = w.Class;
    windowTitle = w.Title ? w.Title : L"";
    ASSERT_EQ(Window(), nullptr) << "a stand-in of a test before still runs";
    Script(script);
    std::wstring cmd = L"\"" + WinPath(Bin / "fake_player.exe") + L"\" --all --class \"" + w.Class + L"\" --title \"" +
                       (w.Title ? w.Title : L"player") + L"\" --dir \"" + WinPath(dir.path()) + L"\"";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(qorn::testing::StartProgram(cmd, L"", pi));
    started.push_back(pi);
    ASSERT_TRUE(WaitFor([&] { return Window() != nullptr; }, 20s));
    DeleteFileW(WinPath(dir / "fake_player.log").c_str());
  }

  void StopPlayer() {
    WriteFileBytes(dir / "fake_player.stop", "");
    EXPECT_TRUE(WaitFor([&] { return Window() == nullptr; }, 20s));
    DeleteFileW(WinPath(dir / "fake_player.stop").c_str());
  }

  // Every line the stand-in logged for what it got so far (a posted marker ends them).
  std::vector<std::string> Log() {
    if (HWND wnd = Window()) {
      PostMessageW(wnd, WM_USER, 0, 9999);
      EXPECT_TRUE(PumpUntil([&] { return ReadFileBytes(dir / "fake_player.log").find(" 9999") != std::string::npos; }, 20s));
    }
    std::vector<std::string> lines;
    for (const std::string& l : Lines(ReadFileBytes(dir / "fake_player.log")))
      if (l.find(" 9999") == std::string::npos) lines.push_back(l);
    return lines;
  }
};

using C = TPlayerCommand;

// One row of each player's table through its real window in another process:
// the numbers arrive as the player reads them, and its answers come back.
TEST_F(MediaPlayers, CommandsReachThePlayersWindow) {
  struct TCase {
    TPlayer player;
    C command;
    int amount;
    std::string script;
    std::vector<std::string> log;
  };
  const std::vector<TCase> cases{
      {TPlayer::JetAudio, C::Seek, -10, "answer.33508.0.9=62500\n", {"sent 33508 0 9", "sent 33509 0 3413064"}},
      {TPlayer::WindowsMediaPlayer, C::Next, 0, "", {"sent 273 18811 0"}},
      {TPlayer::BSPlayer, C::PlayPause, 0, "answer.1026.65794.0=2\n", {"sent 1026 65794 0", "sent 1026 21 0"}},
      {TPlayer::Apollo, C::Volume, 5, "answer.1027.21.0=65000\n", {"sent 1027 21 0", "sent 1027 20 65535"}},
      {TPlayer::ZoomPlayer, C::Seek, 10, "answer.32818.0.4128=4000\n", {"sent 32818 0 4128", "sent 32818 14 20480"}},
      {TPlayer::LightAlloy, C::Seek, 15, "", {"sent 35272 152 0", "sent 35272 152 0"}},
      {TPlayer::LightAlloy, C::Seek, 25, "", {"sent 35272 152 0", "sent 35272 152 0"}},
      {TPlayer::CrystalPlayer, C::Stop, 0, "", {"sent 256 27 0", "sent 257 27 0"}},
      {TPlayer::AIMP, C::Seek, 30, "answer.1141.1.31=100\nanswer.1141.1.32=110\n",
       {"sent 1141 1 31", "sent 1141 1 32", "sent 1141 2 2031726"}},
      {TPlayer::MpcHc, C::Volume, 30, "", {"sent 273 907 0"}},
      {TPlayer::Quintessential, C::Seek, 10, "ipc.105.0=15500\n", {"sent 1024 0 105", "sent 1024 25000 106"}},
      {TPlayer::KMPlayer, C::Volume, -10, "", {"sent 273 40059 0", "sent 273 40059 0"}},
  };
  for (const TCase& c : cases) {
    StartPlayer(c.player, c.script);
    TPlayerWindowLink link(c.player);
    RunPlayerCommand(c.player, c.command, c.amount, link);
    EXPECT_EQ(Log(), c.log) << PlayerName(c.player);
    StopPlayer();
  }
}

// XBMC takes WM_APPCOMMAND in whichever window is in front.
TEST_F(MediaPlayers, XbmcCommandGoesToTheWindowInFront) {
  windowClass = L"QornFakeXbmc";
  Script("");
  std::wstring cmd = L"\"" + WinPath(Bin / "fake_player.exe") + L"\" --all --class QornFakeXbmc --title XBMC --dir \"" +
                     WinPath(dir.path()) + L"\"";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(qorn::testing::StartProgram(cmd, L"", pi));
  started.push_back(pi);
  ASSERT_TRUE(WaitFor([&] { return Window() != nullptr; }, 20s));
  ASSERT_TRUE(qorn::testing::BringToFront(Window()));
  DeleteFileW(WinPath(dir / "fake_player.log").c_str());
  EXPECT_TRUE(PlayerRunning("XBMC", {}));
  TPlayerWindowLink link(TPlayer::Xbmc);
  RunPlayerCommand(TPlayer::Xbmc, C::PlayPause, 0, link);
  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "sent 793 0 " + std::to_string(14 << 16));
}

// Crystal Player's next and previous are media keys pressed and released.
TEST(MediaPlayerKeys, CrystalPlayerMediaKeysAreReleased) {
  TRecordingInput input;
  TPlayerWindowLink link(TPlayer::CrystalPlayer);
  RunPlayerCommand(TPlayer::CrystalPlayer, C::Next, 0, link);
  EXPECT_EQ(input.Sent, (std::vector<TInputEvent>{TInputEvent::KeyDown(176), TInputEvent::KeyUp(176)}));
}

TEST_F(MediaPlayers, TitlesAsEachPlayerHandsThemOver) {
  TPlayerInfoReader reader;
  {
    StartPlayer(TPlayer::JetAudio, "copydata=C:\\Music\\jet.mp3\nanswer.33508.0.1=526\nanswer.33508.0.8=2\n");
    const TPlayerInfo info = reader.Read(TPlayer::JetAudio, {});
    EXPECT_EQ(info.Title, L"C:\\Music\\jet.mp3");
    EXPECT_EQ(info.State, 1);
    EXPECT_EQ(info.Track, 2);
    StopPlayer();
  }
  {
    StartPlayer(TPlayer::BSPlayer, "bstitle=D:\\Video\\bs.avi\nanswer.1026.65794.0=2\n");
    const TPlayerInfo info = reader.Read(TPlayer::BSPlayer, {});
    EXPECT_EQ(info.Title, L"D:\\Video\\bs.avi");
    EXPECT_EQ(info.State, 1);
    // the player was given an address a 32-bit word holds, and it is ours
    const auto address = reinterpret_cast<std::uintptr_t>(reader.BSPlayerBuffer());
    ASSERT_NE(address, 0u);
    EXPECT_LT(address, 0x100000000ull);
    bool logged = false;
    for (const std::string& l : Log())
      if (l == "bsaddr " + std::to_string(address)) logged = true;
    EXPECT_TRUE(logged);
    StopPlayer();
  }
  {
    StartPlayer(TPlayer::Apollo, "answer.1027.24.0=self\nanswer.1027.17.0=4\n");
    EXPECT_EQ(reader.Read(TPlayer::Apollo, {}).Title, L"player");
    StopPlayer();
  }
  {
    StartPlayer(TPlayer::ZoomPlayer, "atom=Zoom title\nanswer.32818.0.4160=3\n");
    const TPlayerInfo info = reader.Read(TPlayer::ZoomPlayer, {});
    EXPECT_EQ(info.Title, L"Zoom title");
    EXPECT_EQ(info.State, 1);
    EXPECT_EQ(GlobalFindAtomW(L"Zoom title"), 0) << "the atom is deleted once read";
    StopPlayer();
  }
  {
    StartPlayer(TPlayer::AIMP, "aimp.album=Al\naimp.artist=Art\naimp.date=2009\naimp.file=C:\\a\\aimp.mp3\nanswer.1141.1.4=1\n");
    EXPECT_EQ(reader.Read(TPlayer::AIMP, {}).Title, L"C:\\a\\aimp.mp3");
    StopPlayer();
    // a block whose length says the name runs past its 2048 bytes gives no title
    StartPlayer(TPlayer::AIMP, "aimp.file=C:\\a\\aimp.mp3\naimp.filelen=5000\nanswer.1141.1.4=1\n");
    const TPlayerInfo info = reader.Read(TPlayer::AIMP, {});
    EXPECT_EQ(info.Title, L"");
    EXPECT_EQ(info.State, 1);
    StopPlayer();
  }
  // no player: zeros and no title
  EXPECT_EQ(reader.Read(TPlayer::BSPlayer, {}), TPlayerInfo{});
}

TEST_F(MediaPlayers, KMPlayerTitleFromItsPlaylistFile) {
  StartPlayer(TPlayer::KMPlayer, "entry=C:\\one.mp3\nentry=two.mp3\nipc.125=1\nipc.124=2\n");
  TPlayerInfoReader reader;
  const TPlayerInfo info = reader.Read(TPlayer::KMPlayer, WinPath(dir / "KMPlayer.exe"));
  EXPECT_EQ(info.Track, 2);
  EXPECT_EQ(info.Count, 2);
  EXPECT_EQ(info.Title, WinPath(dir / "two.mp3"));
}

class MediaPlayerExecutor : public MediaPlayers {
 protected:
  TExtSettings settings;
  TActionServices services;
  TRecordingDisplays displays;
  std::unique_ptr<TMediaPlayerAction> action;

  void SetUp() override {
    services.Settings = &settings;
    SetOnScreenDisplays(&displays);
    action = std::make_unique<TMediaPlayerAction>(services);
  }
  void TearDown() override {
    action.reset();
    MediaPlayers::TearDown();
  }
  void Run(C command, const std::string& params) {
    TActionContext context{params, {}};
    action->Execute(static_cast<int>(command), 0, context);
  }
};

TEST_F(MediaPlayerExecutor, PopupWithTheTrackWhenAsked) {
  StartPlayer(TPlayer::AIMP,
              "aimp.file=C:\\a\\b&c.mp3\nanswer.1141.1.4=1\nanswer.1141.1.31=75\nanswer.1141.1.32=300\n");
  // (its playlist figures come from its Winamp window, which this stand-in has not: 0/0)
  Run(C::Next, "MPlayer:AIMP;MPlayer|ShowOSD:1;ShowOSD|");
  ASSERT_EQ(displays.calls.size(), 1u);
  EXPECT_EQ(displays.calls[0], L"popup AIMP Next|0/0|01:15/05:00|C:\\a\\b&amp;c.mp3|0|0");
  Run(C::Seek, "MPlayer:AIMP;MPlayer|ShowOSD:1;ShowOSD|Seekval:-2;Seekval|");
  ASSERT_EQ(displays.calls.size(), 2u);
  EXPECT_EQ(displays.calls[1], L"track AIMP Seek|0/0|01:15/05:00|C:\\a\\b&amp;c.mp3|25");
  Run(C::Volume, "MPlayer:AIMP;MPlayer|ShowOSD:1;ShowOSD|Volchval:2;Volchval|");
  Run(C::Stop, "MPlayer:AIMP;MPlayer|ShowOSD:0;ShowOSD|");
  EXPECT_EQ(displays.calls.size(), 2u) << "no popup for the volume, nor without ShowOSD";
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "sent 1141 2 2031681"), log.end()) << "seek 10 s back from 75";
  EXPECT_NE(std::find(log.begin(), log.end(), "sent 1141 2 65546"), log.end()) << "volume +10 from 0";
}

TEST_F(MediaPlayerExecutor, UnknownPlayerOrNoneRunsNothingAndShowsNothing) {
  StartPlayer(TPlayer::BSPlayer, "answer.1026.65794.0=2\n");
  Run(C::PlayPause, "MPlayer:bsplayer;MPlayer|ShowOSD:1;ShowOSD|");
  Run(C::PlayPause, "ShowOSD:1;ShowOSD|");
  EXPECT_TRUE(Log().empty());
  Run(C::PlayPause, "MPlayer:BSPlayer;MPlayer|ShowOSD:1;ShowOSD|");
  ASSERT_EQ(displays.calls.size(), 1u);
  StopPlayer();
  // a player that does not run: no popup, but the text display says so
  Run(C::PlayPause, "MPlayer:BSPlayer;MPlayer|ShowOSD:1;ShowOSD|");
  Pump(100ms);
  ASSERT_EQ(displays.calls.size(), 2u);
  EXPECT_EQ(displays.calls[1], L"text The player is not running: BSPlayer");
}

// A player that does not run is told whatever the binding says of popups; a
// Foobar2000 that is neither running nor to be started too.
TEST_F(MediaPlayerExecutor, APlayerThatDoesNotRunIsTold) {
  const struct {
    C command;
    const char* params;
    const wchar_t* told;
  } cases[] = {
      {C::PlayPause, "MPlayer:AIMP;MPlayer|ShowOSD:0;ShowOSD|", L"text The player is not running: AIMP"},
      {C::Volume, "MPlayer:Light Alloy;MPlayer|Volchval:1;Volchval|", L"text The player is not running: Light Alloy"},
      {C::Next, "MPlayer:Foobar2000;MPlayer|", L"text The player is not running: Foobar2000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToAnsi(c.told));
    displays.calls.clear();
    Run(c.command, c.params);
    Pump(100ms);
    EXPECT_EQ(displays.calls, std::vector<std::wstring>{c.told});
  }
}

// A player started by its key gets the command once its window is there.
TEST_F(MediaPlayerExecutor, StartedPlayerGetsTheCommandOnceItsWindowComes) {
  windowClass = L"Winamp v1.x";
  ASSERT_EQ(Window(), nullptr);
  fs::copy_file(Bin / "fake_player.exe", dir / "quintessential.exe");
  fs::copy_file(Bin / "Tenvora.dll", dir / "Tenvora.dll");
  Script("ipc.124=3\nipc.104=0\n");
  SetIniStg(settings, &settings.MediaPlayerSettings, "Quintessential_path", StringToAnsi(WinPath(dir / "quintessential.exe")));
  Run(C::PlayPause, "MPlayer:Quintessential;MPlayer|NeedExec:1;NeedExec|");
  EXPECT_EQ(action->Waiting(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return action->Waiting() == 0; }, 20s));
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "sent 273 40045 0"), log.end()) << "played once it came";
  // once there, the next press goes straight to it
  Run(C::Stop, "MPlayer:Quintessential;MPlayer|NeedExec:1;NeedExec|");
  EXPECT_EQ(action->Waiting(), 0u);
}

TEST_F(MediaPlayerExecutor, CommandForAPlayerThatNeverComesIsDroppedAfterFiveSeconds) {
  TManualClock clock;
  TClockOverride use(clock);
  // a program that starts and shows no player window
  SetIniStg(settings, &settings.MediaPlayerSettings, "BSPlayer_path", StringToAnsi(WinPath(Bin / "programs_marker.exe")));
  SetEnvironmentVariableW(L"QORN_MARKER_FILE", WinPath(dir / "marker.txt").c_str());
  Run(C::Stop, "MPlayer:BSPlayer;MPlayer|NeedExec:1;NeedExec|");
  EXPECT_EQ(action->Waiting(), 1u);
  Pump(300ms);
  EXPECT_EQ(action->Waiting(), 1u);
  clock.Advance(PlayerStartWaitMs);
  EXPECT_TRUE(PumpUntil([&] { return action->Waiting() == 0; }, 10s));
  EXPECT_TRUE(PumpUntil([&] { return !displays.calls.empty(); }, 10s));
  EXPECT_EQ(displays.calls, std::vector<std::wstring>{L"text The player is not running: BSPlayer"});
  action->WaitForStarts();
  EXPECT_TRUE(WaitFor([&] { return fs::exists(dir / "marker.txt"); }, 20s)) << "the program was started";
}

TEST_F(MediaPlayerExecutor, Foobar2000GetsItsSwitchOnTheProgramFoundOrStarted) {
  fs::copy_file(Bin / "programs_marker.exe", dir / "foobar2000.exe");
  const std::wstring marker = WinPath(dir / "marker.txt");
  SetEnvironmentVariableW(L"QORN_MARKER_FILE", marker.c_str());
  // no path set: the running foobar2000.exe is found
  std::wstring cmd = L"\"" + WinPath(dir / "foobar2000.exe") + L"\" --stay";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(qorn::testing::StartProgram(cmd, L"", pi));
  ASSERT_TRUE(WaitFor([&] { return FindWindowW(nullptr, L"Qorn test marker") != nullptr; }, 20s));
  Run(C::Next, "MPlayer:Foobar2000;MPlayer|");
  action->WaitForStarts();
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(dir / "marker.txt").find("/next") != std::string::npos; }, 20s));
  WriteFileBytes(dir / "marker.txt.stop", "");
  WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  // a path written in other capitals still names that program
  std::wstring upper = WinPath(dir / "FOOBAR2000.EXE");
  SetIniStg(settings, &settings.MediaPlayerSettings, "Foobar2000_path", StringToAnsi(upper));
  EXPECT_FALSE(PlayerRunning("Foobar2000", upper));
  Run(C::Pause, "MPlayer:Foobar2000;MPlayer|");
  action->WaitForStarts();
  EXPECT_EQ(ReadFileBytes(dir / "marker.txt").find("/pause"), std::string::npos) << "not running, not asked to start";
  Run(C::Pause, "MPlayer:Foobar2000;MPlayer|NeedExec:1;NeedExec|");
  action->WaitForStarts();
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(dir / "marker.txt").find("/pause") != std::string::npos; }, 20s));
}

// The automation object as the worker sees it.
struct TFakeITunes : IITunesApp {
  struct TLog {
    std::mutex lock;
    std::vector<std::wstring> calls;
    void Add(std::wstring s) {
      std::lock_guard<std::mutex> hold(lock);
      calls.push_back(std::move(s));
    }
  };
  std::shared_ptr<TLog> log;
  int state = 0;
  explicit TFakeITunes(std::shared_ptr<TLog> l, int s) : log(std::move(l)), state(s) {}
  int PlayerState() override { return state; }
  void Call(const wchar_t* method) override { log->Add(method); }
  int Get(const wchar_t* property) override { return std::wstring(property) == L"PlayerPosition" ? 7 : 40; }
  void Put(const wchar_t* property, int value) override { log->Add(std::wstring(property) + L"=" + std::to_wstring(value)); }
  TPlayerInfo Info() override { return {4, 0, 65, 200, L"C:\\i\\t.m4a", state}; }
};

TEST_F(MediaPlayerExecutor, ITunesRunsOnWorkersAndItsPopupComesWithTheResult) {
  auto log = std::make_shared<TFakeITunes::TLog>();
  action = std::make_unique<TMediaPlayerAction>(services, [log] { return std::make_unique<TFakeITunes>(log, 3); });
  Run(C::PlayPause, "MPlayer:iTunes;MPlayer|ShowOSD:1;ShowOSD|");
  EXPECT_TRUE(log->calls.empty()) << "iTunes is not running and the binding does not start it";
  Pump(100ms);
  EXPECT_EQ(displays.calls, std::vector<std::wstring>{L"text The player is not running: iTunes"});
  displays.calls.clear();
  Run(C::PlayPause, "MPlayer:iTunes;MPlayer|NeedExec:1;NeedExec|ShowOSD:1;ShowOSD|");
  Run(C::Seek, "MPlayer:iTunes;MPlayer|NeedExec:1;NeedExec|Seekval:-2;Seekval|");
  ASSERT_TRUE(PumpUntil([&] { return action->ITunes().Running() == 0 && !displays.calls.empty(); }, 20s));
  {
    std::lock_guard<std::mutex> hold(log->lock);
    // each press on a worker of its own, in either order
    std::vector<std::wstring> calls = log->calls;
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"PlayerPosition=0", L"Resume"}));
  }
  ASSERT_EQ(displays.calls.size(), 1u);
  EXPECT_EQ(displays.calls[0], L"popup iTunes |4/0|01:05/03:20|C:\\i\\t.m4a|0|0");
}

TEST_F(MediaPlayerExecutor, ITunesWithoutTheObjectShowsNothing) {
  action = std::make_unique<TMediaPlayerAction>(services, []() -> std::unique_ptr<IITunesApp> {
    throw std::runtime_error("no iTunes");
  });
  Run(C::Next, "MPlayer:iTunes;MPlayer|NeedExec:1;NeedExec|ShowOSD:1;ShowOSD|");
  ASSERT_TRUE(PumpUntil([&] { return action->ITunes().Running() == 0; }, 20s));
  Pump(50ms);
  EXPECT_TRUE(displays.calls.empty());
}

}  // namespace

namespace {

// The real automation road: a stand-in object (tests/dlls/itunes_app.cpp)
// registered in the prefix as "iTunes.Application" while the test runs (wine's
// merged class root does not read the user's own classes).
class ITunesAutomation : public ::testing::Test {
 protected:
  TempDir dir{"itunes"};
  const std::wstring clsid = L"{6A8B47D1-3C2E-4F1A-9B7E-5D0C2F8A1E47}";
  void SetUp() override {
    const std::wstring dll = WinPath(Bin / "testdlls" / "itunes_app.dll");
    const auto set = [](const std::wstring& key, const wchar_t* name, const std::wstring& value) {
      return RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    };
    ASSERT_TRUE(set(L"Software\\Classes\\iTunes.Application\\CLSID", nullptr, clsid));
    ASSERT_TRUE(set(L"Software\\Classes\\CLSID\\" + clsid + L"\\InprocServer32", nullptr, dll));
    ASSERT_TRUE(set(L"Software\\Classes\\CLSID\\" + clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"));
    SetEnvironmentVariableW(L"QORN_ITUNES_LOG", WinPath(dir / "itunes.log").c_str());
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\iTunes.Application");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\CLSID\\" + clsid).c_str());
    SetEnvironmentVariableW(L"QORN_ITUNES_LOG", nullptr);
    SetEnvironmentVariableW(L"QORN_ITUNES_STATE", nullptr);
    SetOnScreenDisplays(nullptr);
  }
};

TEST_F(ITunesAutomation, CommandsAndTrackThroughTheRegisteredObject) {
  TRecordingDisplays displays;
  SetOnScreenDisplays(&displays);
  TActionServices services;
  TMediaPlayerAction action(services);
  SetEnvironmentVariableW(L"QORN_ITUNES_STATE", L"2");  // fast forward: play/pause resumes
  const std::pair<C, const char*> presses[]{
      {C::PlayPause, "MPlayer:iTunes;MPlayer|NeedExec:1;NeedExec|ShowOSD:1;ShowOSD|"},
  };
  for (const auto& [command, params] : presses) {
    TActionContext context{params, {}};
    action.Execute(static_cast<int>(command), 0, context);
  }
  ASSERT_TRUE(PumpUntil([&] { return action.ITunes().Running() == 0 && !displays.calls.empty(); }, 30s));
  EXPECT_EQ(displays.calls[0], L"popup iTunes |7/0|00:30/04:05|C:\\Music\\iTunes\\track.m4a|0|0");
  TActionContext seek{"MPlayer:iTunes;MPlayer|NeedExec:1;NeedExec|Seekval:-2;Seekval|", {}};
  action.Execute(static_cast<int>(C::Seek), 0, seek);
  TActionContext volume{"MPlayer:iTunes;MPlayer|NeedExec:1;NeedExec|Volchval:3;Volchval|", {}};
  action.Execute(static_cast<int>(C::Volume), 0, volume);
  ASSERT_TRUE(PumpUntil([&] { return action.ITunes().Running() == 0 && Lines(ReadFileBytes(dir / "itunes.log")).size() >= 3; }, 30s));
  std::vector<std::string> log = Lines(ReadFileBytes(dir / "itunes.log"));
  std::sort(log.begin() + 1, log.end());  // the last two ran on workers of their own
  EXPECT_EQ(log, (std::vector<std::string>{"call Resume", "put PlayerPosition 20", "put SoundVolume 55"}));
}

}  // namespace
