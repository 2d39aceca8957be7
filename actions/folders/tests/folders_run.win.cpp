// The Folders executor under wine: what it asks of the shell for each code (through
// a recording shell), the six special folders located for real, a failing shell
// that costs only its own press and is told, and real opens of a folder and of My Documents
// (wine shows each in a window of its explorer.exe, which takes the front).
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/folders/FoldersAction.h"
#include "controls/extended/VyShellUtils.h"
#include "actions/tests/ExplorerWindows.h"
#include "actions/tests/RecordingNotices.h"
#include "displays/OnScreenDisplays.h"
#include "model/Texts.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"
#include "vcl/Trace.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Actions;

using namespace std::chrono_literals;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;

namespace {

struct ShellCall {
  std::string kind;     // "path", "list" or "find"
  std::wstring path;    // the folder opened by path
  int csidl = -1;       // the special folder the ID list is, -1 none of the six
  int show = 0;
  friend bool operator==(const ShellCall&, const ShellCall&) = default;
};

const int SixFolders[] = {CSIDL_DRIVES, CSIDL_PERSONAL, CSIDL_CONTROLS, CSIDL_MYPICTURES, CSIDL_NETWORK, CSIDL_BITBUCKET};

int CsidlOf(const ITEMIDLIST* list) {
  for (int csidl : SixFolders) {
    Vy::TIdList known;
    if (SUCCEEDED(Vy::GetSpecialFolderIdList(nullptr, csidl, known)) && ILIsEqual(known.get(), list)) return csidl;
  }
  return -1;
}

// Records on the launcher's thread what the real shell would be asked.
struct RecordingShell : IFolderShell {
  std::mutex mutex;
  std::vector<ShellCall> calls;
  bool failing = false;
  void add(ShellCall c) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(c));
  }
  void OpenPath(const std::wstring& path, int show) override { add({"path", path, -1, show}); }
  void OpenIdList(const ITEMIDLIST* list, int show) override {
    add({"list", L"", CsidlOf(list), show});
    if (failing) throw std::runtime_error("the shell refused");
  }
  void FindFiles() override {
    add({"find", L"", -1, 0});
    if (failing) throw std::runtime_error("no search window");
  }
};

struct FoldersRun : ::testing::Test {
  RecordingShell* shell = new RecordingShell;
  TFoldersExecutor executor{std::unique_ptr<IFolderShell>(shell)};

  void Run(int code, const std::string& params) {
    TActionContext context{params, {}};
    executor.Execute(code - 40, 0, context);
    executor.WaitIdle();
  }
};

TEST_F(FoldersRun, EachCodeAsksTheShellForItsFolder) {
  SetEnvironmentVariableW(L"QORN_TEST_FOLDER", L"C:\\qorn test");
  struct Case {
    int code;
    const char* params;
    ShellCall call;
  } cases[] = {
      {41, "1C:\\dir", {"path", L"C:\\dir", -1, SW_SHOWMAXIMIZED}},
      {41, "4%QORN_TEST_FOLDER%\\sub", {"path", L"C:\\qorn test\\sub", -1, SW_SHOWNORMAL}},
      {41, "xC:\\dir", {"path", L"C:\\dir", -1, SW_SHOWNORMAL}},
      {42, "2", {"list", L"", CSIDL_DRIVES, SW_SHOWMINIMIZED}},
      {43, "4", {"list", L"", CSIDL_PERSONAL, SW_SHOWNORMAL}},
      {44, "3", {"list", L"", CSIDL_CONTROLS, SW_SHOWMINNOACTIVE}},
      {45, "", {"list", L"", CSIDL_MYPICTURES, SW_SHOWNORMAL}},
      {46, "1", {"list", L"", CSIDL_NETWORK, SW_SHOWMAXIMIZED}},
      {47, "1", {"find", L"", -1, 0}},
      {48, "4", {"list", L"", CSIDL_BITBUCKET, SW_SHOWNORMAL}},
  };
  for (const auto& c : cases) {
    shell->calls.clear();
    Run(c.code, c.params);
    ASSERT_EQ(shell->calls.size(), 1u) << c.code << " " << c.params;
    EXPECT_EQ(shell->calls[0], c.call) << c.code << " " << c.params;
  }
  SetEnvironmentVariableW(L"QORN_TEST_FOLDER", nullptr);
}

TEST_F(FoldersRun, TheUsersFolderWithoutAPathOpensNothing) {
  for (const char* params : {"4", "", "1"}) Run(41, params);
  EXPECT_TRUE(shell->calls.empty());
}

struct TFolderTexts final : ITexts {
  std::wstring GetLngString(std::wstring_view key, std::wstring_view otherwise) const override {
    return key == L"Str.Ext_Tabl_43" ? L"My Documents" : std::wstring(otherwise);
  }
  std::wstring GetLngMessage(std::wstring_view name) const override {
    if (name == L"SearchNotOpened") return L"No search window.";
    return name == L"FolderNotOpened" ? L"Not opened:" : L"";
  }
  bool IsRusLang() const override { return false; }
};

// The key's notice has shown when the shell answers: the failure comes after it, in
// the text display, and the press after it works as ever.
TEST(FoldersFailure, AFolderTheShellWouldNotOpenIsToldAfterTheKeysNotice) {
  TempDir dir{"folders-failure"};
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  TFolderTexts texts;
  auto* shell = new RecordingShell;
  shell->failing = true;
  {
    TFoldersExecutor recorded{std::unique_ptr<IFolderShell>(shell), &texts};
    TActionContext context{"4", {}};
    EXPECT_NO_THROW(recorded.Execute(3, 0, context));
    context = {"4", {}};
    EXPECT_NO_THROW(recorded.Execute(7, 0, context));
    recorded.WaitIdle();
    EXPECT_TRUE(PumpUntil([&] { return notices.texts.size() >= 2; }, 10s)) << "the failures were not told";
    EXPECT_EQ(notices.texts, (std::vector<std::wstring>{L"5 Not opened: My Documents", L"5 No search window."}));
    shell->failing = false;
    notices.texts.clear();
    context = {"4", {}};
    recorded.Execute(8, 0, context);
    recorded.WaitIdle();
    ASSERT_EQ(shell->calls.size(), 3u) << "the launcher goes on after a failure";
    EXPECT_EQ(shell->calls[2].csidl, CSIDL_BITBUCKET);
    Pump(200ms);
    EXPECT_TRUE(notices.texts.empty()) << "a folder that opened is no failure";
  }
  // The real shell, asked for a folder that is not there.
  {
    TFoldersExecutor real;
    const std::string missing = StringToAnsi((std::filesystem::path(dir.path()) / "gone").make_preferred().wstring());
    const std::vector<HWND> before = qorn::testing::ExplorerWindows();
    TActionContext context{"4" + missing, {}};
    real.Execute(1, 0, context);
    real.WaitIdle();
    EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty(); }, 10s)) << "the failure was not told";
    EXPECT_EQ(notices.texts, std::vector<std::wstring>{L"5 The folder could not be opened: " + AnsiToString(missing)});
    for (HWND w : qorn::testing::NewExplorerWindows(before)) PostMessageW(w, WM_CLOSE, 0, 0);
  }
  SetOnScreenDisplays(nullptr);
}

// Wine's shell opens a folder in a window of explorer.exe: the window that came is
// closed again, so nothing is left on the session's desktop.
TEST(FoldersRealShell, OpensAFolderAndMyDocumentsInAWindowThatIsClosedAgain) {
  TempDir dir{"folders"};
  std::vector<std::wstring> traced;
  std::mutex tracedMutex;
  SetTraceSink([&](std::wstring_view line) {
    std::lock_guard lock(tracedMutex);
    traced.emplace_back(line);
  });
  TFoldersExecutor executor;
  const std::string folder = StringToAnsi(std::filesystem::path(dir.path()).make_preferred().wstring());
  struct Case {
    int code;
    std::string params;
  } cases[] = {{41, "4" + folder}, {43, "4"}};
  for (const auto& c : cases) {
    const std::vector<HWND> before = qorn::testing::ExplorerWindows();
    TActionContext context{c.params, {}};
    EXPECT_NO_THROW(executor.Execute(c.code - 40, 0, context));
    executor.WaitIdle();
    std::vector<HWND> fresh;
    EXPECT_TRUE(WaitFor([&] { return !(fresh = qorn::testing::NewExplorerWindows(before)).empty(); }, 30s))
        << "no window opened for code " << c.code;
    for (HWND w : fresh) {
      std::wcout << L"code " << c.code << L" opened a window \"" << qorn::testing::WindowTitle(w) << L"\"\n";
      PostMessageW(w, WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(WaitFor([&] { return std::none_of(fresh.begin(), fresh.end(), [](HWND w) { return IsWindow(w) != 0; }); }, 20s));
  }
  SetTraceSink(nullptr);
  EXPECT_TRUE(traced.empty()) << testing::PrintToString(traced);
}

// Wine's shell automation object has no search window: the press ends, and the
// user is told so.
TEST(FoldersRealShell, ASearchWindowTheShellLacksIsTold) {
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  {
    TFoldersExecutor executor;
    TActionContext context{"4", {}};
    EXPECT_NO_THROW(executor.Execute(7, 0, context));
    executor.WaitIdle();
    EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty(); }, 10s)) << "the failure was not told";
  }
  SetOnScreenDisplays(nullptr);
  // Should wine get a search window, this test must close it too.
  EXPECT_EQ(notices.texts, std::vector<std::wstring>{L"5 The search window could not be opened."});
}

}  // namespace
