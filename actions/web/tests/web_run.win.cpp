// The Web executor under wine: the browser keys as a low-level hook sees them, the
// stored address opened through a protocol of the test's own, and the clipboard's
// address opened by the http and https handlers (aimed at the test's marker program
// for the time of the test) while a copied program path opens nothing and says so.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/web/WebAction.h"
#include "actions/tests/InputMarker.h"
#include "actions/tests/RecordingNotices.h"
#include "vcl/Clipboard.h"
#include "tenvora/Tenvora.h"
#include "testing/HangingClipboardOwner.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

#include <filesystem>
#include <optional>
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

const fs::path MarkerProgram = fs::path(QORN_BINARY_DIR) / "bin" / "programs_marker.exe";
std::wstring WinPath(const fs::path& p) { return fs::path(p).make_preferred().wstring(); }

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::optional<std::wstring> ReadDefault(HKEY root, const std::wstring& key) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(value);
}

void WriteDefault(HKEY root, const std::wstring& key, const std::wstring& value) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS) << key;
  RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
}

// A class key's open command aimed at the marker for the test's time; what the
// prefix had (wine's own browser for http and https) is put back after.
class TOpenCommandOverride {
 public:
  explicit TOpenCommandOverride(std::wstring scheme) : scheme_(std::move(scheme)) {
    had_ = ReadDefault(HKEY_CLASSES_ROOT, command());
    if (!ReadDefault(HKEY_CLASSES_ROOT, scheme_)) {
      created_ = true;
      WriteDefault(HKEY_CLASSES_ROOT, scheme_, L"URL:Qorn test protocol");
      HKEY k;
      RegOpenKeyExW(HKEY_CLASSES_ROOT, scheme_.c_str(), 0, KEY_WRITE, &k);
      RegSetValueExW(k, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
      RegCloseKey(k);
    }
    WriteDefault(HKEY_CLASSES_ROOT, command(), L"\"" + WinPath(MarkerProgram) + L"\" \"%1\"");
  }
  ~TOpenCommandOverride() {
    if (created_) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme_.c_str());
    } else if (had_) {
      WriteDefault(HKEY_CLASSES_ROOT, command(), *had_);
    }
  }
 private:
  std::wstring command() const { return scheme_ + L"\\shell\\open\\command"; }
  std::wstring scheme_;
  std::optional<std::wstring> had_;
  bool created_ = false;
};

struct WebRun : ::testing::Test {
  TempDir dir{"web"};
  fs::path marker = dir / "marker.txt";
  qorn::testing::TRecordingNotices notices;
  TWebExecutor executor;

  void SetUp() override {
    SetEnvironmentVariableW(L"QORN_MARKER_FILE", WinPath(marker).c_str());
    SetOnScreenDisplays(&notices);
  }
  void TearDown() override {
    SetOnScreenDisplays(nullptr);
    SetEnvironmentVariableW(L"QORN_MARKER_FILE", nullptr);
  }

  std::wstring Run(int code, const std::string& params = "") {
    TActionContext context{params, {}};
    executor.Execute(code - 70, 0, context);
    executor.WaitIdle();
    return context.Notice;
  }
  // The clipboard's address key: what the text display was told once the clipboard
  // was read ("" for nothing).
  std::wstring RunClipboard() {
    notices.texts.clear();
    EXPECT_EQ(Run(79), L"");
    EXPECT_TRUE(PumpUntil([&] { return !executor.ReadingClipboard(); }, 10s)) << "never read";
    executor.WaitIdle();
    // What is told comes by a message of its own.
    PumpUntil([&] { return !notices.texts.empty(); }, 500ms);
    return notices.texts.empty() ? L"" : notices.texts.back();
  }
};

TEST_F(WebRun, TheStoredAddressIsOpenedByItsProtocolsHandler) {
  const TOpenCommandOverride protocol(L"qorntest");
  EXPECT_EQ(Run(78, "qorntest:hello/there"), L"");
  ASSERT_TRUE(WaitFor([&] { return !Lines(marker).empty(); }, 20s)) << "the handler did not start";
  EXPECT_EQ(Lines(marker), std::vector<std::string>{"qorntest:hello/there"});
  // An empty address opens nothing.
  Run(78, "");
  EXPECT_EQ(Lines(marker).size(), 1u);
}

TEST_F(WebRun, OnlyAWebAddressInTheClipboardIsOpened) {
  const TOpenCommandOverride http(L"http"), https(L"https");
  struct Case {
    std::wstring clipboard;
    std::string opened;  // what the handler got; empty: nothing may start
  } cases[] = {
      {L"  https://example.org/a?b=c\r\n", "https://example.org/a?b=c"},
      {L"www.example.org", "http://www.example.org"},
      {L"http://example.org/", "http://example.org/"},
      // The marker's own path: copied, it must not run.
      {WinPath(MarkerProgram), ""},
      {L"\"" + WinPath(MarkerProgram) + L"\"\r\n", ""},
      {L"\\\\host\\share\\x.exe", ""},
      {L"C:\\Users\\x\\Desktop\\Game.lnk", ""},
      {L"", ""},
  };
  std::size_t expected = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteClipboardText(c.clipboard));
    const std::wstring notice = RunClipboard();
    if (c.opened.empty()) {
      EXPECT_NE(notice, L"") << "a refused text is said so: " << testing::PrintToString(c.clipboard);
      // Nothing was handed to the shell at all: the marker cannot come later.
      EXPECT_EQ(Lines(marker).size(), expected) << testing::PrintToString(c.clipboard);
      continue;
    }
    EXPECT_EQ(notice, L"");
    ++expected;
    ASSERT_TRUE(WaitFor([&] { return Lines(marker).size() >= expected; }, 20s)) << c.opened;
    EXPECT_EQ(Lines(marker).back(), c.opened);
  }
}

// Told in the text display, whether or not the key's notice shows.
TEST_F(WebRun, AClipboardWithoutTextOpensNothing) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(RunClipboard(), L"5 The clipboard holds no web address to open.");
  ASSERT_TRUE(WriteClipboardText(L"C:\\Users\\x\\Desktop\\Game.lnk"));
  EXPECT_EQ(RunClipboard(),
            L"5 The clipboard holds no web address (http, https, ftp, mailto or www.): nothing was opened.");
  EXPECT_TRUE(Lines(marker).empty());
}

// The copied address belongs to a program that renders it only when asked, and
// hangs then: the press returns at once, the window's messages go on, and after a
// second the reading is given up and the user told; the clipboard can be opened
// again at once, and a second press is told the same.
TEST_F(WebRun, AClipboardOwnerThatHangsIsGivenUpAndTold) {
  const TOpenCommandOverride http(L"http"), https(L"https");
  auto owner = qorn::testing::StartHangingClipboardOwner(L"https://example.org/ 60000");
  ASSERT_TRUE(owner) << "the owner never copied";
  const std::wstring told = L"5 The clipboard could not be read: nothing was opened.";
  for (int press = 0; press < 2; ++press) {
    EXPECT_EQ(RunClipboard(), told) << "press " << press;
    EXPECT_TRUE(OpenClipboard(nullptr)) << "the reading given up still holds the clipboard";
    CloseClipboard();
  }
  EXPECT_TRUE(owner->running());
  EXPECT_TRUE(Lines(marker).empty()) << "an address nobody handed over was opened";
}

struct SeenKey {
  DWORD vk;
  bool up;
  bool extended;
  bool ours;
  friend bool operator==(const SeenKey&, const SeenKey&) = default;
};
std::vector<SeenKey> g_keys;
bool g_markerSeen = false;
LRESULT CALLBACK RecordKeys(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (qorn::testing::TakeInputMarker(*k, g_markerSeen)) return 1;
    if (k->vkCode >= VK_BROWSER_BACK && k->vkCode <= VK_BROWSER_HOME)
      g_keys.push_back({k->vkCode, (k->flags & LLKHF_UP) != 0, (k->flags & LLKHF_EXTENDED) != 0,
                        k->dwExtraInfo == TENVORA_OWN_INPUT});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(WebRun, BrowserKeysArePressedAndReleased) {
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  g_keys.clear();
  const DWORD keys[] = {VK_BROWSER_BACK,   VK_BROWSER_FORWARD,   VK_BROWSER_STOP, VK_BROWSER_REFRESH,
                        VK_BROWSER_SEARCH, VK_BROWSER_FAVORITES, VK_BROWSER_HOME};
  std::vector<SeenKey> want;
  for (int code = 71; code <= 77; ++code) {
    Run(code);
    want.push_back({keys[code - 71], false, true, true});
    want.push_back({keys[code - 71], true, true, true});
  }
  WaitFor([] { return g_keys.size() >= 14; }, 3s);
  // Nothing more comes: the marker sent after the keys has passed.
  EXPECT_TRUE(qorn::testing::SendInputMarker());
  EXPECT_TRUE(WaitFor([] { return g_markerSeen; }, 10s)) << "the marker key never reached the hook";
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_keys, want);
  for (DWORD vk : keys) EXPECT_FALSE(GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) << vk << " is left held";
}

}  // namespace
