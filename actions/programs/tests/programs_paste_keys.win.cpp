// The programs and documents keys through the real Qorn.exe under wine: a command
// that names a folder opens it, an address goes to the handler of its scheme, a
// missing program is told in the text display, also one on a share that does not
// answer, while every other key is taken at once; the control-panel applet and the
// new mail message reach the programs the machine names for them; pasting a stored
// text, also into a program slow to take it or one that holds the clipboard open
// after it, leaves the user's own copy in the clipboard for the next Ctrl+V; a
// copy whose owner hangs holds neither the paste nor Qorn's window, nor a close,
// also while another program sends Qorn's window message after message; a close
// or the end of the session while a program holds the clipboard open after the
// paste gives the user's copy back first, also both together, also with a page of
// Qorn's window open that a close would otherwise only close, and a copy that could
// not be given back is told long enough to be read before Qorn ends.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/tests/ActionTarget.h"
#include "actions/tests/ExplorerWindows.h"
#include "actions/tests/UnansweringShare.h"
#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornControls.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/HangingClipboardOwner.h"
#include "testing/FrontWindow.h"
#include "testing/KeyboardInput.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/Clipboard.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path MarkerProgram = fs::path(QORN_BINARY_DIR) / "bin" / "programs_marker.exe";
std::string WinPath(const fs::path& p) {
  std::string s = StringToAnsi(p.wstring());
  for (auto& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::wstring TextOf(HWND edit) {
  wchar_t t[128] = {};
  DWORD_PTR n = 0;
  SendMessageTimeoutW(edit, WM_GETTEXT, std::size(t), reinterpret_cast<LPARAM>(t), SMTO_BLOCK, 5000, &n);
  return t;
}

// An edit of Qorn's main window (hidden or not), for PostedMessageWait.
HWND EditOf(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lParam) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        std::wstring lower(name);
        for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
        if (lower.find(L"edit") == std::wstring::npos) return TRUE;
        *reinterpret_cast<HWND*>(lParam) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// How long a message posted to Qorn's thread now waits before it is served: the
// edit is made read-only, or no longer, by a posted message, and its style is read
// meanwhile without a message (the style of another program's window is the
// system's to read), so that the test sends Qorn nothing while it waits.
std::chrono::milliseconds PostedMessageWait(HWND edit) {
  const auto readOnly = [&] { return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0; };
  const bool wanted = !readOnly();
  const auto start = std::chrono::steady_clock::now();
  const auto waited = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  };
  if (!PostMessageW(edit, EM_SETREADONLY, wanted, 0)) return 0ms;
  while (readOnly() != wanted && waited() < 20s) Sleep(5);
  return waited();
}

// Another program that sends a window a message every 50 to 90 ms, as long as it lives.
class TSender {
 public:
  explicit TSender(HWND window)
      : thread_([this, window] {
          for (int i = 0; !stop_; ++i) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer)) ++answered_;
            Sleep(50 + (i * 17) % 41);
          }
        }) {}
  ~TSender() {
    stop_ = true;
    thread_.join();
  }
  int Answered() const { return answered_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

// The target's window in front with the focus on its edit, and X's word of the focus
// taken in by its thread (TakeInXKeyboardFocus): taken in only after the keys the test
// sends next, it would let go of those the X keyboard never held, the marker among
// them, which would then never show as held.
bool InFront(const TActionTarget& target, HWND edit) {
  return target.BringToFront(0, edit) && TakeInXKeyboardFocus(target.Window());
}

TKeyRecord Bind(const char* name, WORD vk, TActionCode code, const std::string& params) {
  return KeyBinding(name, static_cast<std::uint8_t>(vk), Code2Of(vk), "00000000", code, params);
}

// A registry value set for the test and put back as it was (or removed) afterwards.
class TRegistryValue {
 public:
  TRegistryValue(HKEY root, std::wstring key, std::wstring value) : root_(root), key_(std::move(key)) {
    wchar_t old[1024];
    DWORD bytes = sizeof old;
    if (RegGetValueW(root_, key_.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, old, &bytes) == ERROR_SUCCESS) before_ = old;
    HKEY k = nullptr;
    ok_ = RegCreateKeyExW(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS &&
          RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    if (k) RegCloseKey(k);
  }
  ~TRegistryValue() {
    if (!before_) {
      RegDeleteKeyValueW(root_, key_.c_str(), nullptr);
      return;
    }
    HKEY k = nullptr;
    if (RegOpenKeyExW(root_, key_.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return;
    RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(before_->c_str()),
                   static_cast<DWORD>((before_->size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
  }
  bool Set() const { return ok_; }

 private:
  HKEY root_;
  std::wstring key_;
  std::optional<std::wstring> before_;
  bool ok_ = false;
};

struct ProgramsPasteKeys : ::testing::Test {
  TempDir dir{"programs-paste-keys"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};
  fs::path marker = dir / "marker.txt";
  fs::path marked = dir / "marked";  // the marker program, under a folder of the test's own

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    fs::create_directories(marked);
    fs::copy_file(MarkerProgram, marked / "programs_marker.exe");
    // Qorn and the programs it starts inherit where the marker goes.
    SetEnvironmentVariableW(L"QORN_MARKER_FILE", marker.wstring().c_str());
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.osdkeyspressed = 1;
    settings.Main.washowosd = 1;
    settings.Main.osdsh2 = 10000;
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
  }
  void TearDown() override {
    qorn.Kill();
    WriteFileBytes(dir / "marker.txt.stop", "");
    SetEnvironmentVariableW(L"QORN_MARKER_FILE", nullptr);
  }
  std::wstring MarkerCommand() const { return L"\"" + AnsiToString(WinPath(marked / "programs_marker.exe")) + L"\""; }
  bool WaitForMarkerLines(std::size_t n) const {
    return WaitFor([&] { return Lines(marker).size() >= n; }, 30s);
  }
};

TEST_F(ProgramsPasteKeys, AFolderAnAddressAndAMissingProgram) {
  // An address of a scheme the test gives its own handler, as a game launcher's is.
  const std::wstring scheme = L"Software\\Classes\\qorntest";
  TRegistryValue schemeName(HKEY_LOCAL_MACHINE, scheme, L"URL:Qorn test");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, scheme.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegSetValueExW(key, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
  RegCloseKey(key);
  TRegistryValue handler(HKEY_LOCAL_MACHINE, scheme + L"\\shell\\open\\command", MarkerCommand() + L" \"%1\"");
  ASSERT_TRUE(schemeName.Set() && handler.Set());

  const fs::path folder = dir / "Holiday photos";
  fs::create_directories(folder);
  const std::string missing = WinPath(dir / "gone" / "tool.exe");
  qorn.WriteProfiles("keys", {{"keys",
                               "-",
                               {Bind("Folder", VK_F13, 51, RunCommandParams("\"" + WinPath(folder) + "\"")),
                                Bind("Address", VK_F14, 51, RunCommandParams("qorntest:hello")),
                                Bind("Missing", VK_F15, 51, RunCommandParams("\"" + missing + "\" /x"))}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";

  ASSERT_TRUE(PressKey(VK_F14) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(WaitForMarkerLines(1)) << "the address reached no handler; the notice: " << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_EQ(Lines(marker), std::vector<std::string>{"qorntest:hello"});
  EXPECT_EQ(qorn.TextDisplayShows().find(L"not found"), std::wstring::npos) << StringToAnsi(qorn.TextDisplayShows());

  ASSERT_TRUE(PressKey(VK_F15) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(WaitFor([&] { return qorn.TextDisplayShows() == L"The program was not found: " + AnsiToString(missing); }, 20s))
      << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_EQ(Lines(marker).size(), 1u) << "the missing program started something";

  // Last: wine's explorer takes the front with the folder's window.
  const std::vector<HWND> before = ExplorerWindows();
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  std::vector<HWND> opened;
  EXPECT_TRUE(WaitFor([&] { return !(opened = NewExplorerWindows(before)).empty(); }, 30s)) << "the folder did not open";
  for (HWND w : opened) {
    EXPECT_NE(WindowTitle(w).find(L"Holiday photos"), std::wstring::npos) << StringToAnsi(WindowTitle(w));
    PostMessageW(w, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(qorn.TextDisplayShows().find(L"not found"), std::wstring::npos) << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_TRUE(WaitFor([&] { return std::none_of(opened.begin(), opened.end(), [](HWND w) { return IsWindow(w) != 0; }); }, 20s));
  EXPECT_TRUE(qorn.Running());
}

// The look for a missing program waits for a share that does not answer; meanwhile
// every other key is taken at once, none reaches the program in front, and once the
// share gives up the program is told not found.
TEST_F(ProgramsPasteKeys, AShareThatDoesNotAnswerHoldsNoKey) {
  fs::create_directories(dir / "share-notes");
  TUnansweringShare share(dir / "share-notes");
  const std::string onShare = StringToAnsi(share.Folder()) + "\\tools\\tool.exe";
  qorn.WriteProfiles("keys", {{"keys",
                               "-",
                               {Bind("On the share", VK_F13, 51, RunCommandParams("\"" + onShare + "\"")),
                                Bind("Empty paste", VK_F14, 110, "")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  ASSERT_TRUE(share.Mount()) << "no folder that does not answer: " << share.Why();
  // The window in front sees every key Qorn lets pass; the marker, sent last, comes
  // once Qorn has answered those before it.
  bool markerSeen = false;
  TFrontWindow front({30, 30, 330, 230}, [&](UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_KEYDOWN || wp != MarkerVk) return false;
    markerSeen = true;
    return true;
  });
  ASSERT_TRUE(front.Activate());
  auto answered = [&] {
    markerSeen = false;
    return SendMarker() && WaitFor([&] { return markerSeen; }, 30s);
  };
  ASSERT_TRUE(PressKey(VK_F13) && answered());
  for (int round = 0; round < 3; ++round) ASSERT_TRUE(PressKey(VK_F14) && answered());
  EXPECT_EQ(std::count_if(front.KeyDowns.begin(), front.KeyDowns.end(), [](WPARAM k) { return k != MarkerVk; }), 0)
      << "keys passed to the program in front";
  EXPECT_TRUE(AnswersBesideTheShare(qorn.Window())) << "Qorn's window does not answer";
  EXPECT_EQ(qorn.TextDisplayShows().find(L"not found"), std::wstring::npos) << "told before the share answered";

  ASSERT_TRUE(share.Stop()) << "the share did not go";
  EXPECT_TRUE(WaitFor([&] { return qorn.TextDisplayShows() == L"The program was not found: " + AnsiToString(onShare); }, 20s))
      << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_TRUE(qorn.Running());
}

// The applet key starts the control panel with the applet's file: a stand-in applet
// under the name wine lacks ("mmsys.cpl"), in the folder Qorn runs in, is what the
// control panel loads. The new mail goes to the handler of "mailto:" (the test's
// marker stands in for it, so that wine's own mail program stays closed).
TEST_F(ProgramsPasteKeys, TheAppletAndTheNewMailReachTheirPrograms) {
  fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "fakeapplet.dll", qorn.Root() / "mmsys.cpl");
  TRegistryValue mail(HKEY_LOCAL_MACHINE, L"Software\\Classes\\mailto\\shell\\open\\command",
                      MarkerCommand() + L" \"%1\"");
  ASSERT_TRUE(mail.Set());
  qorn.WriteProfiles("keys", {{"keys",
                               "-",
                               {Bind("Applet", VK_F13, 55, "exectype:4;exectype|execombo:4;execombo|"),
                                Bind("Mail", VK_F14, 58, "exectype:4;exectype|")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(WaitForMarkerLines(1)) << "the control panel loaded no applet";
  EXPECT_EQ(Lines(marker), std::vector<std::string>{"applet mmsys.cpl"});
  ASSERT_TRUE(PressKey(VK_F14) && WaitUntilQornAnsweredTheKeysSent());
  ASSERT_TRUE(WaitFor([&] { return !Lines(marker).empty() && Lines(marker).back() == "mailto:"; }, 30s))
      << "the new mail started nothing";
}

// "CLIPTEST" copied, the key pasted its own text, and the next Ctrl+V gives
// "CLIPTEST" again.
TEST_F(ProgramsPasteKeys, PastingTheStoredTextKeepsTheUsersClipboard) {
  qorn.WriteProfiles("keys", {{"keys", "-", {Bind("Signature", VK_F13, 110, "Best regards, Anna")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  TActionTarget target(dir / "target.log", {}, L"--edits 1");
  ASSERT_TRUE(target.Started());
  const HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(InFront(target, edit)) << XKeysError();
  ASSERT_TRUE(WriteClipboardText(L"CLIPTEST"));
  auto text = [&] {
    wchar_t t[128] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, std::size(t), reinterpret_cast<LPARAM>(t), SMTO_BLOCK, 5000, &n);
    return std::wstring(t);
  };
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  ASSERT_TRUE(WaitFor([&] { return text() == L"Best regards, Anna"; }, 20s)) << StringToAnsi(text());
  EXPECT_TRUE(WaitFor([&] { return ReadClipboardText() == std::optional<std::wstring>(L"CLIPTEST"); }, 20s))
      << "the clipboard holds " << StringToAnsi(ReadClipboardText().value_or(L"no text"));
  ASSERT_TRUE(InFront(target, edit)) << XKeysError();
  ASSERT_TRUE(SendKeys({KeyInput(VK_CONTROL, false), KeyInput('V', false), KeyInput('V', true), KeyInput(VK_CONTROL, true)}));
  EXPECT_TRUE(WaitFor([&] { return text() == L"Best regards, AnnaCLIPTEST"; }, 20s)) << StringToAnsi(text());
  EXPECT_TRUE(qorn.Running());
}

// A program that takes its time to read the clipboard after Ctrl+V pastes the
// stored text all the same, never the user's copy; a second key pressed meanwhile
// pastes its text after the first; the user's copy comes back after both.
TEST_F(ProgramsPasteKeys, ASlowProgramPastesTheStoredTextAndASecondPressWaitsItsTurn) {
  qorn.WriteProfiles("keys", {{"keys",
                               "-",
                               {Bind("Signature", VK_F13, 110, "Best regards, Anna"),
                                Bind("Postscript", VK_F14, 110, " PS")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  TActionTarget target(dir / "target.log", {}, L"--edits 1 --slow-paste 1500");
  ASSERT_TRUE(target.Started());
  const HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(InFront(target, edit)) << XKeysError();
  ASSERT_TRUE(WriteClipboardText(L"CLIPTEST"));
  auto text = [&] {
    wchar_t t[128] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, std::size(t), reinterpret_cast<LPARAM>(t), SMTO_BLOCK, 5000, &n);
    return std::wstring(t);
  };
  ASSERT_TRUE(PressKey(VK_F13) && PressKey(VK_F14) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(WaitFor([&] { return text() == L"Best regards, Anna PS"; }, 30s)) << StringToAnsi(text());
  EXPECT_TRUE(WaitFor([&] { return ReadClipboardText() == std::optional<std::wstring>(L"CLIPTEST"); }, 20s))
      << "the clipboard holds " << StringToAnsi(ReadClipboardText().value_or(L"no text"));
  EXPECT_TRUE(qorn.Running());
}

// A program that keeps the clipboard open a while after it took the stored text
// (150 ms was enough to lose the user's copy): the copy comes back once it lets go.
TEST_F(ProgramsPasteKeys, AProgramHoldingTheClipboardAfterThePasteGetsTheUsersCopyBack) {
  qorn.WriteProfiles("keys", {{"keys", "-", {Bind("Signature", VK_F13, 110, "Best regards, Anna")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  TActionTarget target(dir / "target.log", {}, L"--edits 1 --hold-clipboard 600");
  ASSERT_TRUE(target.Started());
  const HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(InFront(target, edit)) << XKeysError();
  ASSERT_TRUE(WriteClipboardText(L"CLIPTEST"));
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  ASSERT_TRUE(WaitFor([&] { return TextOf(edit) == L"Best regards, Anna"; }, 20s)) << StringToAnsi(TextOf(edit));
  EXPECT_TRUE(WaitFor([&] { return ReadClipboardText() == std::optional<std::wstring>(L"CLIPTEST"); }, 20s))
      << "the clipboard holds " << StringToAnsi(ReadClipboardText().value_or(L"no text"));
  EXPECT_EQ(qorn.TextDisplayShows().find(L"clipboard"), std::wstring::npos) << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_TRUE(qorn.Running());
}

// The user's copy came from a program that renders it only when asked, and that
// program hangs when asked: Qorn's window answers throughout, the key pastes its
// text all the same and says the clipboard could not be kept, and a close ends
// Qorn while the owner still hangs.
TEST_F(ProgramsPasteKeys, AClipboardOwnerThatHangsHoldsNeitherThePasteNorTheWindow) {
  qorn.WriteProfiles("keys", {{"keys", "-", {Bind("Signature", VK_F13, 110, "Best regards, Anna")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  TActionTarget target(dir / "target.log", {}, L"--edits 1");
  ASSERT_TRUE(target.Started());
  const HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(InFront(target, edit)) << XKeysError();
  auto owner = qorn::testing::StartHangingClipboardOwner(L"copied 120000");
  ASSERT_TRUE(owner) << "the owner never copied";

  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  // Until the text is in: Qorn's window answers within a second each time.
  const std::wstring told = L"The clipboard could not be kept: what was copied before the paste is gone.";
  bool answering = true;
  EXPECT_TRUE(WaitFor(
      [&] {
        DWORD_PTR answer = 0;
        answering = answering && SendMessageTimeoutW(qorn.Window(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer) != 0;
        return !answering || (TextOf(edit) == L"Best regards, Anna" && qorn.TextDisplayShows() == told);
      },
      30s))
      << "the edit holds " << StringToAnsi(TextOf(edit)) << "; the notice: " << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_TRUE(answering) << "Qorn's window stopped answering";
  if (qorn.TextDisplayShows() == told) {
    EXPECT_TRUE(SaveWindowShot(qorn.FindOwnWindow(L"TOSDtForm", nullptr), ScreenshotDir() / "paste_clipboard_not_kept.png"));
  }
  EXPECT_TRUE(owner->running()) << "the owner woke before the end of the test";
  EXPECT_GE(qorn.Close(10s), 0) << "a close did not end Qorn while the owner hangs";
  EXPECT_TRUE(owner->running());
}

// A program that keeps the clipboard open a while after it took the stored text,
// and Qorn asked to end meanwhile (a close, or the end of the session): Qorn's
// window answers throughout, the user's copy is given back once the program lets
// go, and only then does Qorn end (or say yes to the end of the session, after
// which the system may end it at once). Held open past the paste's bound, the
// close does not wait for it.
struct PasteThenEnd : ProgramsPasteKeys {
  HWND edit = nullptr;
  std::optional<TActionTarget> target;
  int targets = 0;  // started so far

  // Pastes with a target holding the clipboard that long; true once it holds it.
  bool PasteIntoAHolder(int holdMs) {
    qorn.WriteProfiles("keys", {{"keys", "-", {Bind("Password", VK_F13, 110, "s3cret-Pa55")}}});
    if (!qorn.Start()) return false;
    // A log of its own: the target is ready once "ready" is its first line.
    target.reset();
    target.emplace(dir / ("target-" + std::to_string(++targets) + ".log"), std::vector<TActionTarget::TWindow>{},
                   L"--edits 1 --hold-clipboard " + std::to_wstring(holdMs));
    if (!target->Started()) return false;
    edit = GetDlgItem(target->Window(), 101);
    if (!edit || !InFront(*target, edit) || !WriteClipboardText(L"CLIPTEST")) return false;
    if (!PressKey(VK_F13)) return false;
    // The edit has the text and holds the clipboard open: its window is busy, so
    // the clipboard tells it.
    return WaitFor([&] { return GetOpenClipboardWindow() == edit; }, 20s);
  }
  // Until done: Qorn's window answers within a second each time (while it is there:
  // it goes as Qorn ends).
  bool AnswersUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    bool answering = true;
    const bool ended = WaitFor(
        [&] {
          DWORD_PTR answer = 0;
          if (done()) return true;
          const bool answered = SendMessageTimeoutW(qorn.Window(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer) != 0;
          if (!answered && IsWindow(qorn.Window()) && !done()) answering = false;
          return !answering || done();
        },
        timeout);
    EXPECT_TRUE(answering) << "Qorn's window stopped answering";
    return ended && answering;
  }
  bool ClipboardIsTheUsers() {
    return WaitFor([&] { return ReadClipboardText() == std::optional<std::wstring>(L"CLIPTEST"); }, 10s);
  }
};

TEST_F(PasteThenEnd, ACloseGivesTheClipboardBackFirst) {
  for (const int holdMs : {3000, 600}) {
    SCOPED_TRACE(holdMs);
    ASSERT_TRUE(PasteIntoAHolder(holdMs)) << "the target did not take the text";
    const auto asked = std::chrono::steady_clock::now();
    qorn.RequestClose();
    ASSERT_TRUE(AnswersUntil([&] { return !qorn.Running(); }, 30s)) << "Qorn did not end";
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(holdMs / 2))
        << "Qorn ended while the program held the clipboard";
    EXPECT_EQ(qorn.WaitForExit(5s), 0);
    EXPECT_TRUE(ClipboardIsTheUsers()) << "the clipboard holds "
                                       << StringToAnsi(ReadClipboardText().value_or(L"no text"));
    EXPECT_EQ(TextOf(edit), L"s3cret-Pa55");
  }
}

TEST_F(PasteThenEnd, TheEndOfTheSessionGivesTheClipboardBackBeforeItIsAnswered) {
  ASSERT_TRUE(PasteIntoAHolder(3000)) << "the target did not take the text";
  // The system asks, waits for the answer, tells the end, and may end the process then.
  const HWND window = qorn.Window();
  std::atomic<bool> answered{false};
  DWORD_PTR answer = 0;
  std::thread system([&] {
    if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &answer) && answer)
      SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
    answered = true;
  });
  const bool inTime = AnswersUntil([&] { return answered.load(); }, 30s);
  system.join();
  ASSERT_TRUE(inTime) << "the end of the session was not answered";
  EXPECT_EQ(answer, 1u) << "the end of the session was refused";
  EXPECT_EQ(ReadClipboardText(), std::optional<std::wstring>(L"CLIPTEST")) << "answered before the clipboard was back";
  qorn.Kill();
  EXPECT_TRUE(ClipboardIsTheUsers()) << "the clipboard holds "
                                     << StringToAnsi(ReadClipboardText().value_or(L"no text"));
}

// The profile manager or "What's new?" open in Qorn's window while the paste waits
// to give the clipboard back: a close joins the wait and ends Qorn once the user's
// copy is back (the page closes with it), never only the page.
TEST_F(PasteThenEnd, ACloseWithAPageOpenJoinsTheWait) {
  for (const TCoveringPage page : {TCoveringPage::Profiles, TCoveringPage::WhatsNew}) {
    SCOPED_TRACE(page == TCoveringPage::Profiles ? "profiles" : "what's new");
    ASSERT_TRUE(PasteIntoAHolder(4000)) << "the target did not take the text";
    ASSERT_TRUE(ShowMainWindow(qorn.Window()));
    ASSERT_NE(OpenCoveringPage(qorn.Window(), page), nullptr) << "the page did not open";
    ASSERT_EQ(GetOpenClipboardWindow(), edit) << "the target let go before the close: the test shows nothing";
    qorn.RequestClose();
    EXPECT_TRUE(AnswersUntil([&] { return !qorn.Running(); }, 30s))
        << "Qorn did not end: the close only closed the page";
    EXPECT_EQ(qorn.WaitForExit(5s), 0);
    EXPECT_TRUE(ClipboardIsTheUsers()) << "the clipboard holds "
                                       << StringToAnsi(ReadClipboardText().value_or(L"no text"));
    qorn.Kill();
  }
}

// The system asking whether the session may end, as a log-off does, and telling it
// ends after a yes. The question is queued before the test posts anything more (a
// message sent goes before those posted), and its answer comes to a thread of its own.
class TLogOff {
 public:
  explicit TLogOff(HWND window) : thread_([this, window] { run(window); }) {
    WaitFor([&] { return queued_.load(); }, 10s);
  }
  ~TLogOff() { thread_.join(); }
  bool Answered() const { return answered_; }
  LRESULT Answer() const { return answer_; }
  // What the clipboard held as the answer came.
  std::optional<std::wstring> ClipboardThen() const { return clipboardThen_; }

 private:
  static void CALLBACK Reply(HWND, UINT, ULONG_PTR data, LRESULT result) {
    auto* self = reinterpret_cast<TLogOff*>(data);
    self->clipboardThen_ = ReadClipboardText();
    self->answer_ = result;
    self->answered_ = true;
  }
  void run(HWND window) {
    const bool sent = SendMessageCallbackW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, &TLogOff::Reply,
                                           reinterpret_cast<ULONG_PTR>(this)) != FALSE;
    queued_ = true;
    if (!sent) return;
    // The answer is handed to this thread while it looks for messages.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!answered_ && std::chrono::steady_clock::now() < end) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    if (answered_ && answer_)
      SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
  }

  std::atomic<bool> queued_{false};
  std::atomic<bool> answered_{false};
  LRESULT answer_ = 0;
  std::optional<std::wstring> clipboardThen_;
  std::thread thread_;
};

// A close and a log-off together, either first: the log-off is answered yes only
// once the user's copy is back, and Qorn, asked to close, then ends by itself.
TEST_F(PasteThenEnd, ACloseAndALogOffTogetherGiveTheClipboardBackFirst) {
  for (const bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst ? "the log-off during the close's wait" : "a close during the log-off's wait");
    ASSERT_TRUE(PasteIntoAHolder(3000)) << "the target did not take the text";
    const HWND window = qorn.Window();
    if (closeFirst) {
      qorn.RequestClose();
      // Posted messages are served in order: once a later one is, so was the close.
      ASSERT_LT(PostedMessageWait(EditOf(window)), 20s) << "Qorn did not take the close";
    }
    std::optional<TLogOff> logOff;
    logOff.emplace(window);
    if (!closeFirst) qorn.RequestClose();
    ASSERT_TRUE(AnswersUntil([&] { return logOff->Answered(); }, 30s)) << "the log-off was not answered";
    EXPECT_EQ(logOff->Answer(), 1) << "the log-off was refused";
    EXPECT_EQ(logOff->ClipboardThen(), std::optional<std::wstring>(L"CLIPTEST"))
        << "answered before the clipboard was back";
    logOff.reset();
    EXPECT_EQ(qorn.WaitForExit(30s), 0) << "Qorn did not end after the close";
    EXPECT_TRUE(ClipboardIsTheUsers()) << "the clipboard holds "
                                       << StringToAnsi(ReadClipboardText().value_or(L"no text"));
    EXPECT_EQ(TextOf(edit), L"s3cret-Pa55");
  }
}

// Past the paste's bound the close goes on, as it would without a paste, once the
// notice that the clipboard could not be given back has had its time to be read.
TEST_F(PasteThenEnd, AProgramHoldingTheClipboardPastTheBoundDoesNotHoldTheClose) {
  ASSERT_TRUE(PasteIntoAHolder(40000)) << "the target did not take the text";
  qorn.RequestClose();
  const std::wstring told = L"The clipboard could not be kept: what was copied before the paste is gone.";
  std::optional<std::chrono::steady_clock::time_point> seen;
  EXPECT_TRUE(AnswersUntil(
      [&] {
        if (!seen && qorn.TextDisplayShows() == told) {
          seen = std::chrono::steady_clock::now();
          EXPECT_TRUE(SaveWindowShot(qorn.FindOwnWindow(L"TOSDtForm", nullptr),
                                     ScreenshotDir() / "close_clipboard_not_given_back.png"));
        }
        return !qorn.Running();
      },
      30s))
      << "the close waited for the program holding the clipboard";
  ASSERT_TRUE(seen) << "the notice never showed";
  const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *seen);
  // It stays three seconds at least (longer for a longer text).
  EXPECT_GE(shown, 2s) << "Qorn ended " << shown.count() << " ms after the notice showed";
  EXPECT_EQ(GetOpenClipboardWindow(), edit) << "the target let go early: the test shows nothing";
}
// The same owner that hangs, and another program beside it that sends Qorn's window
// a message every 50-90 ms (as typing does, through the hook): each wait of Qorn's
// for the clipboard keeps its one moment, so the messages posted to Qorn's window
// are served within a second throughout, the notice that the clipboard could not be
// kept comes once the reading is given up, and a close ends Qorn within two
// seconds, asked for while the reading waits in the owner or once the notice shows
// (the text is then being offered: the system waits 5 s for the owner).
struct TCloseCase {
  const char* name;
  bool whileReading;  // else once the notice shows
};
void PrintTo(const TCloseCase& c, std::ostream* out) { *out << c.name; }

struct PasteBesideASender : ProgramsPasteKeys, ::testing::WithParamInterface<TCloseCase> {};

TEST_P(PasteBesideASender, NoPostedMessageNorTheCloseIsHeldByAClipboardOwnerThatHangs) {
  qorn.WriteProfiles("keys", {{"keys", "-", {Bind("Signature", VK_F13, 110, "Best regards, Anna")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  const HWND probe = EditOf(qorn.Window());
  ASSERT_TRUE(probe) << "Qorn's window has no edit";
  ASSERT_LT(PostedMessageWait(probe), 1s) << "Qorn serves no posted message before the test";
  TActionTarget target(dir / "target.log", {}, L"--edits 1");
  ASSERT_TRUE(target.Started());
  const HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(InFront(target, edit)) << XKeysError();
  const fs::path log = dir / "owner.log";
  auto owner = qorn::testing::StartHangingClipboardOwner(L"copied 120000 \"" + log.wstring() + L"\"");
  ASSERT_TRUE(owner) << "the owner never copied";

  std::optional<TSender> sender;
  sender.emplace(qorn.Window());
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  if (GetParam().whileReading) {
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(log) == "asked\n"; }, 10s)) << "the owner was never asked";
    // A few of the other program's messages answered while the reading waits.
    const int answered = sender->Answered();
    ASSERT_TRUE(WaitFor([&] { return sender->Answered() >= answered + 2; }, 10s)) << "the other program sends nothing";
  } else {
    const std::wstring told = L"The clipboard could not be kept: what was copied before the paste is gone.";
    std::chrono::milliseconds longest{0};
    EXPECT_TRUE(WaitFor(
        [&] {
          longest = std::max(longest, PostedMessageWait(probe));
          return qorn.TextDisplayShows() == told;
        },
        30s))
        << "the notice: " << StringToAnsi(qorn.TextDisplayShows());
    EXPECT_LT(longest, 1s) << "a message posted to Qorn's window waited " << longest.count() << " ms";
    EXPECT_NE(TextOf(edit), L"Best regards, Anna") << "the text was in before the owner let the clipboard be emptied";
  }
  const auto closing = std::chrono::steady_clock::now();
  EXPECT_GE(qorn.Close(10s), 0) << "a close did not end Qorn while the owner hangs";
  const auto closed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closing);
  EXPECT_LT(closed, 2s) << "the close took " << closed.count() << " ms";
  sender.reset();
  EXPECT_TRUE(owner->running()) << "the owner woke before the end of the test";
}

INSTANTIATE_TEST_SUITE_P(, PasteBesideASender,
                         ::testing::Values(TCloseCase{"CloseWhileTheReadingWaits", true},
                                           TCloseCase{"CloseOnceTheNoticeShows", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
