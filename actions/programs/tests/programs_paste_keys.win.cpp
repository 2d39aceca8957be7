// The programs and documents keys through the real Qorn.exe under wine: a command
// that names a folder opens it, an address goes to the handler of its scheme, a
// missing program is told in the text display, also one on a share that does not
// answer, while every other key is taken at once; the control-panel applet and the
// new mail message reach the programs the machine names for them; pasting a stored
// text, also into a program slow to take it or one that holds the clipboard open
// after it, leaves the user's own copy in the clipboard for the next Ctrl+V; a
// copy whose owner hangs holds neither the paste nor Qorn's window.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/tests/ActionTarget.h"
#include "actions/tests/ExplorerWindows.h"
#include "actions/tests/UnansweringShare.h"
#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/HangingClipboardOwner.h"
#include "testing/FrontWindow.h"
#include "testing/KeyboardInput.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clipboard.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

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
  ASSERT_TRUE(target.BringToFront(0, edit));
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
  ASSERT_TRUE(target.BringToFront(0, edit));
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
  ASSERT_TRUE(target.BringToFront(0, edit));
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
  ASSERT_TRUE(target.BringToFront(0, edit));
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
  ASSERT_TRUE(target.BringToFront(0, edit));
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

}  // namespace
