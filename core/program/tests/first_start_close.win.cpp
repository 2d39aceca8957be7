// A close request (WM_CLOSE to every window of Qorn, as taskkill without /f and the
// Task Manager's End task send it, whichever window takes it first) or the end of
// the session (WM_QUERYENDSESSION to every window, then WM_ENDSESSION) while a first
// start's chooser is open ends the start there: the session may end,
// the chooser goes, nothing after it shows, no settings are written, nor the
// autorun value ("Start with Windows" is the answered start's), and the next start
// is a first start again.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include "core/program/tests/QornInstall.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

// The top-level windows of a process, hidden ones too: the system asks each of them
// at the end of the session.
std::vector<HWND> WindowsOf(DWORD pid) {
  struct TSearch {
    DWORD pid;
    std::vector<HWND> found;
  } search{pid, {}};
  EnumWindows(
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == s->pid) s->found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Asks every window of the process whether the session may end, as a log-off does;
// the windows that said no (or did not answer), by class. Then, as the system does
// when none refused, tells them it ends.
std::vector<std::wstring> EndTheSession(DWORD pid) {
  std::vector<std::wstring> refused;
  const std::vector<HWND> windows = WindowsOf(pid);
  for (HWND w : windows) {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer) && answer)
      continue;
    if (!IsWindow(w)) continue;  // gone with its program, which ended as asked
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    refused.emplace_back(name);
  }
  if (refused.empty())
    for (HWND w : windows) SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
  return refused;
}

// Asks every window of the process to close, as taskkill without /f does, with
// the chooser asked first or last.
void CloseEveryWindow(DWORD pid, HWND chooser, bool chooserFirst) {
  std::vector<HWND> windows = WindowsOf(pid);
  std::erase(windows, chooser);
  windows.insert(chooserFirst ? windows.begin() : windows.end(), chooser);
  for (HWND w : windows) PostMessageW(w, WM_CLOSE, 0, 0);
}

// The key the Qorns of this test write their autorun value under (they inherit it),
// removed with it; the harness's key is named again afterwards.
class TPrivateRunKey {
 public:
  TPrivateRunKey() {
    wchar_t before[512] = {};
    const DWORD length = GetEnvironmentVariableW(L"QORN_AUTORUN_KEY", before, 512);
    if (length > 0 && length < 512) before_ = before;
    SetEnvironmentVariableW(L"QORN_AUTORUN_KEY", key_.c_str());
  }
  ~TPrivateRunKey() {
    SetEnvironmentVariableW(L"QORN_AUTORUN_KEY", before_ ? before_->c_str() : nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
  std::optional<std::wstring> Value() const {
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), L"Qorn", RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
      return std::nullopt;
    return text;
  }
  void Clear() const { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }

 private:
  std::wstring key_ = L"Software\\Qorn tests\\FirstStartRun-" + std::to_wstring(GetCurrentProcessId());
  std::optional<std::wstring> before_;
};

TEST(FirstStartClose, ACloseAtEachChooserEndsTheStartThere) {
  enum class TEnd { CloseChooserFirst, CloseChooserLast, LogOff };
  struct Case {
    const wchar_t* chooser;  // the one left open
    bool pluginsNext;        // the plug-in chooser would come after it
    TEnd end;
    const wchar_t* what;
  } cases[] = {{L"TLngSelectForm", true, TEnd::CloseChooserFirst, L"close, the chooser first"},
               {L"TLngSelectForm", true, TEnd::CloseChooserLast, L"close, the chooser last"},
               {L"TPluginSelectForm", false, TEnd::CloseChooserFirst, L"close, the chooser first"},
               {L"TPluginSelectForm", false, TEnd::CloseChooserLast, L"close, the chooser last"},
               {L"TLngSelectForm", true, TEnd::LogOff, L"log-off"},
               {L"TPluginSelectForm", false, TEnd::LogOff, L"log-off"}};
  const TPrivateRunKey run;
  for (const auto& c : cases) {
    run.Clear();
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.chooser) + L", " + c.what));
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

    if (c.end == TEnd::LogOff) {
      EXPECT_EQ(EndTheSession(qorn.ProcessId()), std::vector<std::wstring>{}) << "the log-off was refused";
    } else {
      CloseEveryWindow(qorn.ProcessId(), chooser, c.end == TEnd::CloseChooserFirst);
    }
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
    // Nothing else either: what the start made before the chooser is empty (the
    // settings file, the profile table, the folders of macros and profiles).
    for (const auto& entry : fs::recursive_directory_iterator(qorn.Settings())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_directory()) EXPECT_TRUE(name == "macros" || name == "profiles") << name << " was made";
      else EXPECT_EQ(fs::file_size(entry.path()), 0u) << name << " was written";
    }
    EXPECT_EQ(run.Value(), std::nullopt) << "the unanswered start turned on \"Start with Windows\"";

    // The next start asks again, from the language on.
    const int asked = qorn.LanguageChoosersAnswered();
    qorn.LeaveChoosersOpen(L"");
    ASSERT_TRUE(qorn.Start()) << "the next start did not come up";
    EXPECT_EQ(qorn.LanguageChoosersAnswered(), asked + 1) << "the next start is no first start";
    EXPECT_NE(run.Value(), std::nullopt) << "the answered start did not turn on \"Start with Windows\"";
    EXPECT_EQ(qorn.Close(), 0);
    EXPECT_NE(qorn.ReadFile("stg.db"), "");
  }
}

}  // namespace
