// The Programs executor under wine, starting real programs: a marker program that
// records its arguments, a running copy brought forward instead of a second start,
// Word found through the registry, the launch keys (sent with keybd_event, key-down
// only) and the task manager.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/programs/ProgramsAction.h"
#include "actions/tests/InputMarker.h"
#include "actions/tests/RecordingNotices.h"
#include "displays/OnScreenDisplays.h"
#include "services/ProcessList.h"
#include "core/utils/myUtils.h"
#include "tenvora/Tenvora.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace Actions;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;

namespace {

std::string WinPath(const fs::path& p) {
  std::string s = p.string();
  for (auto& c : s)
    if (c == '/') c = '\\';
  return s;
}

const fs::path MarkerProgram = fs::path(QORN_BINARY_DIR) / "bin" / "programs_marker.exe";

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every process this test program starts, and those they start: the program joins
// a job of its own once, which the processes it starts join as they are made, and
// the job counts them. "Nothing started" is then a count once the executor's shell
// calls are made, not a wait for a program that might still write its line.
DWORD ProcessesStartedSoFar() {
  static const HANDLE job = [] {
    HANDLE made = CreateJobObjectW(nullptr, nullptr);
    return made && AssignProcessToJobObject(made, GetCurrentProcess()) ? made : nullptr;
  }();
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
  if (!job || !QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
    return ~DWORD{0};
  return info.TotalProcesses;
}

struct ProgramsRun : ::testing::Test {
  TempDir dir{"programs"};
  fs::path marker = dir / "marker.txt";
  TProgramsExecutor executor;

  void SetUp() override { SetEnvironmentVariableW(L"QORN_MARKER_FILE", AnsiToString(WinPath(marker)).c_str()); }
  void TearDown() override {
    qorn::testing::WriteFileBytes(dir / "marker.txt.stop", "");
    SetEnvironmentVariableW(L"QORN_MARKER_FILE", nullptr);
  }

  // Runs the action and waits until the executor has made its shell calls.
  void Run(int code, const std::string& params) {
    TActionContext context{params, {}};
    executor.Execute(code - 50, 0, context);
    executor.WaitIdle();
  }
  bool WaitForLines(std::size_t n) {
    return WaitFor([&] { return Lines(marker).size() >= n; }, 20s);
  }
};

TEST_F(ProgramsRun, StartsTheCommandLineAsTheBindingGivesIt) {
  const DWORD atStart = ProcessesStartedSoFar();
  const std::string exe = WinPath(MarkerProgram);
  SetEnvironmentVariableW(L"QORN_TEST_BIN", AnsiToString(WinPath(MarkerProgram.parent_path())).c_str());
  struct Case {
    std::string params;
    std::string line;  // the arguments the program saw
  } cases[] = {
      {"exectype:4;exectype|exefile:\"" + exe + "\" one \"two three\";exefile|", "one|two three"},
      {"2\"" + exe + "\" plain", "plain"},
      // Variables are expanded in the program part; an unquoted command has no arguments.
      {"exefile:%QORN_TEST_BIN%\\programs_marker.exe;exefile|", ""},
      {"exefile:\"%QORN_TEST_BIN%\\programs_marker.exe\" %QORN_TEST_BIN%;exefile|", "%QORN_TEST_BIN%"},
  };
  std::size_t expected = 0;
  for (const auto& c : cases) {
    Run(51, c.params);
    ASSERT_TRUE(WaitForLines(++expected)) << c.params;
    EXPECT_EQ(Lines(marker).back(), c.line) << c.params;
  }
  // The parameters are in the system code page, as the records hold them.
  const fs::path accented = dir.path() / L"caf\u00e9 \u00e0 la cr\u00e8me";
  fs::create_directories(accented);
  fs::copy_file(MarkerProgram, accented / "programs_marker.exe");
  Run(51, "exefile:\"" + StringToAnsi((accented / "programs_marker.exe").wstring()) + "\" accented;exefile|");
  ASSERT_TRUE(WaitForLines(++expected)) << "a path in the system code page did not start";
  EXPECT_EQ(Lines(marker).back(), "accented");

  // Nothing to start: no exefile, a lone quote, an empty plain command.
  const DWORD started = ProcessesStartedSoFar();
  ASSERT_NE(started, ~DWORD{0}) << "the processes started cannot be counted";
  ASSERT_GT(started, atStart) << "the programs started above are not counted";
  for (const char* params : {"exectype:1;exectype|", "exefile:\";exefile|", "4"}) Run(51, params);
  EXPECT_EQ(ProcessesStartedSoFar(), started);
  EXPECT_EQ(Lines(marker).size(), expected);
}

// The look happens on the launcher's thread (a share that does not answer holds
// it): the key's own notice is left as it is, and the failure follows in the text
// display, whether or not the user asked for key notices (the key did nothing else).
TEST_F(ProgramsRun, AProgramThatIsNotThereIsToldAfterTheKeysNotice) {
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  const TOnExit displaysBack([] { SetOnScreenDisplays(nullptr); });
  const std::string missing = WinPath(dir / "gone" / "tool.exe");
  for (const std::string& params : {"exefile:\"" + missing + "\" /x;exefile|", "2" + missing}) {
    notices.texts.clear();
    TActionContext context{params, {}};
    executor.Execute(1, 0, context);
    executor.WaitIdle();
    EXPECT_EQ(context.Notice, L"") << params;
    EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty(); }, 10s)) << "the failure was not told: " << params;
    EXPECT_EQ(notices.texts, std::vector<std::wstring>{L"5 The program was not found: " + AnsiToString(missing)})
        << params;
  }
  // A program that is there, or a bare name the shell searches for, says nothing.
  notices.texts.clear();
  for (const std::string& params : {"exefile:\"" + WinPath(MarkerProgram) + "\" quiet;exefile|",
                                    std::string("exefile:no_such_program_anywhere;exefile|")}) {
    TActionContext context{params, {}};
    executor.Execute(1, 0, context);
    executor.WaitIdle();
  }
  ASSERT_TRUE(WaitForLines(1));
  EXPECT_EQ(Lines(marker).back(), "quiet");
  Pump(200ms);
  EXPECT_TRUE(notices.texts.empty()) << "a program that is there is no failure: "
                                      << ::testing::PrintToString(notices.texts);
}

HWND FindMarkerWindow() { return FindWindowW(L"QornTestMarker", L"Qorn test marker"); }

TEST_F(ProgramsRun, BringsTheRunningCopyForwardInsteadOfStartingAnother) {
  qorn::testing::Process running(MarkerProgram, L"--stay first");
  HWND wnd = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (wnd = FindMarkerWindow()) != nullptr; }, 20s));
  ShowWindow(wnd, SW_MINIMIZE);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(wnd) != 0; }, 5s));

  const std::string exe = WinPath(MarkerProgram);
  const DWORD started = ProcessesStartedSoFar();
  Run(51, "exefile:\"" + exe + "\" second;exefile|switchtoloaded:1;switchtoloaded|");
  EXPECT_EQ(ProcessesStartedSoFar(), started) << "a second copy started";
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(wnd); }, 5s)) << "the running copy was not restored";
  EXPECT_EQ(Lines(marker), std::vector<std::string>{"first"});

  // Without the switch a second copy starts beside the first.
  Run(51, "exefile:\"" + exe + "\" second;exefile|switchtoloaded:0;switchtoloaded|");
  ASSERT_TRUE(WaitForLines(2));
  EXPECT_EQ(Lines(marker).back(), "second");
}

std::vector<DWORD> ProcessesNamed(const std::wstring& tail) {
  std::vector<DWORD> ids;
  for (const auto& p : GetProcessList()) {
    std::wstring path = p.path;
    CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
      ids.push_back(p.id);
  }
  return ids;
}

void EndProcesses(const std::vector<DWORD>& ids) {
  for (DWORD id : ids)
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
      TerminateProcess(p, 0);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
}

TEST_F(ProgramsRun, AStandardProgramRunningAlreadyIsFoundByItsName) {
  ASSERT_TRUE(ProcessesNamed(L"\\notepad.exe").empty()) << "a notepad is already running";
  const std::string params = "exectype:4;exectype|execombo:0;execombo|switchtoloaded:1;switchtoloaded|";
  const DWORD before = ProcessesStartedSoFar();
  Run(54, params);
  std::vector<DWORD> running;
  ASSERT_TRUE(WaitFor([&] { return (running = ProcessesNamed(L"\\notepad.exe")).size() == 1; }, 20s));
  // The list names no folder: the running copy is matched by its file name.
  ASSERT_TRUE(WaitFor([&] { return ActivateRunningProgram(L"notepad.exe", 0) != nullptr; }, 20s));
  const DWORD started = ProcessesStartedSoFar();
  EXPECT_GT(started, before) << "the first start is not counted";
  Run(54, params);
  const DWORD startedAfter = ProcessesStartedSoFar();
  const std::vector<DWORD> after = ProcessesNamed(L"\\notepad.exe");
  EndProcesses(after);
  EXPECT_EQ(startedAfter, started) << "a second copy started";
  EXPECT_EQ(after, running);
}

TEST_F(ProgramsRun, TheWindowModeReachesTheStartedProgram) {
  const std::string exe = WinPath(MarkerProgram);
  const std::pair<const char*, const char*> cases[] = {
      {"1", "show=3"},  // SW_SHOWMAXIMIZED
      {"2", "show=2"},  // SW_SHOWMINIMIZED
      {"3", "show=7"},  // SW_SHOWMINNOACTIVE
      {"4", "show=1"},  // SW_SHOWNORMAL
      {"x", "show=1"},
  };
  std::size_t expected = 0;
  for (const auto& [mode, show] : cases) {
    Run(51, std::string("exectype:") + mode + ";exectype|exefile:\"" + exe + "\" --show;exefile|");
    ASSERT_TRUE(WaitForLines(++expected)) << mode;
    EXPECT_EQ(Lines(marker).back(), show) << "window mode " << mode;
  }
}

struct AppPathsKey {
  HKEY key = nullptr;
  static constexpr const wchar_t* Path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Winword.exe";
  explicit AppPathsKey(const std::wstring& folder) {
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, Path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == 0)
      RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  }
  ~AppPathsKey() {
    if (key) RegCloseKey(key);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, Path);
  }
};

TEST_F(ProgramsRun, StartsWordFromTheFolderTheRegistryNames) {
  const fs::path office = dir / "Office";
  fs::create_directories(office);
  {
    // The folder named, but no program in it: nothing starts.
    AppPathsKey key(AnsiToString(WinPath(office)) + L"\\");
    ASSERT_NE(key.key, nullptr);
    const DWORD started = ProcessesStartedSoFar();
    Run(52, "exectype:4;exectype|");
    EXPECT_EQ(ProcessesStartedSoFar(), started);
    EXPECT_TRUE(Lines(marker).empty());
  }
  fs::copy_file(MarkerProgram, office / "WINWORD.exe");
  // With and without the folder's closing backslash.
  for (const std::wstring end : {L"\\", L""}) {
    AppPathsKey key(AnsiToString(WinPath(office)) + end);
    const std::size_t before = Lines(marker).size();
    Run(52, "exectype:4;exectype|");
    EXPECT_TRUE(WaitForLines(before + 1)) << "Word did not start";
  }
  // No App Paths entry at all: nothing, and no error box.
  const std::size_t before = Lines(marker).size();
  const DWORD started = ProcessesStartedSoFar();
  Run(52, "");
  EXPECT_EQ(ProcessesStartedSoFar(), started);
  EXPECT_EQ(Lines(marker).size(), before);
}

// Launch keys as a low-level hook of this process sees them.
struct SeenKey {
  DWORD vk;
  bool up;
  bool ours;  // marked as Qorn's own input, which the hook library lets through
  friend bool operator==(const SeenKey&, const SeenKey&) = default;
};
std::vector<SeenKey> g_keys;
bool g_markerSeen = false;
LRESULT CALLBACK RecordKeys(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (qorn::testing::TakeInputMarker(*k, g_markerSeen)) return 1;
    if (k->vkCode == VK_BROWSER_HOME || k->vkCode == VK_LAUNCH_MAIL)
      g_keys.push_back({k->vkCode, wp == WM_KEYUP || wp == WM_SYSKEYUP, k->dwExtraInfo == TENVORA_OWN_INPUT});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(ProgramsRun, LaunchKeysArePressedAndReleased) {
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  g_keys.clear();
  Run(56, "");
  Run(57, "");
  WaitFor([] { return g_keys.size() >= 4; }, 3s);
  // Nothing more comes: the marker sent after the keys has passed.
  EXPECT_TRUE(qorn::testing::SendInputMarker());
  EXPECT_TRUE(WaitFor([] { return g_markerSeen; }, 10s)) << "the marker key never reached the hook";
  UnhookWindowsHookEx(hook);
  const std::vector<SeenKey> want = {{VK_BROWSER_HOME, false, true}, {VK_BROWSER_HOME, true, true},
                                     {VK_LAUNCH_MAIL, false, true}, {VK_LAUNCH_MAIL, true, true}};
  EXPECT_EQ(g_keys, want);
  EXPECT_FALSE(GetAsyncKeyState(VK_BROWSER_HOME) & 0x8000) << "the browser key is left held";
  EXPECT_FALSE(GetAsyncKeyState(VK_LAUNCH_MAIL) & 0x8000) << "the mail key is left held";
}

TEST_F(ProgramsRun, StartsTheTaskManager) {
  ASSERT_TRUE(ProcessesNamed(L"taskmgr.exe").empty()) << "a task manager is already running";
  Run(59, "");
  std::vector<DWORD> started;
  EXPECT_TRUE(WaitFor([&] { return !(started = ProcessesNamed(L"taskmgr.exe")).empty(); }, 20s));
  EndProcesses(started);
}

}  // namespace
