// The other-tools and network keys through the real Qorn.exe under wine: a key saves
// a screenshot into its folder, another shows the date and time, lock and the recycle
// bin reach only the recorder Qorn installs from QORN_SYSTEM_POWER_LOG, a licence key
// in the clipboard is typed into the fields of the program in front and the clipboard
// kept, "Kill" ends that program, and dial-up keys dial and hang up through the
// stand-in "rasapi32.dll" beside the program; a bound key is answered while a dial
// takes five seconds. (Wine 8 takes its own library even beside the program and with
// WINEDLLOVERRIDES=rasapi32=n in the environment; the override of the prefix's
// registry for Qorn.exe is heeded.)
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/tests/ActionTarget.h"
#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Bitmap.h"
#include "vcl/Clipboard.h"
#include "vcl/Win.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

std::string Text(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

TKeyRecord Bind(const char* name, WORD vk, TActionCode code, const std::string& params) {
  return KeyBinding(name, static_cast<std::uint8_t>(vk), Code2Of(vk), "00000000", code, params);
}

// Qorn.exe takes the remote-access library beside it while this lives.
struct TNativeRasForQorn {
  static constexpr wchar_t Key[] = L"Software\\Wine\\AppDefaults\\Qorn.exe\\DllOverrides";
  TNativeRasForQorn() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    static const wchar_t native[] = L"native";
    RegSetValueExW(key, L"rasapi32", 0, REG_SZ, reinterpret_cast<const BYTE*>(native), sizeof native);
    RegCloseKey(key);
  }
  ~TNativeRasForQorn() { RegDeleteKeyValueW(HKEY_CURRENT_USER, Key, L"rasapi32"); }
};

struct ToolsNetworkKeys : ::testing::Test {
  TempDir dir{"tools-network-keys"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};
  fs::path shots = dir / "shots";
  fs::path power = dir / "power.log";
  fs::path ras = dir / "ras.txt";
  fs::path rasLog = dir / "ras.txt.log";
  TNativeRasForQorn nativeRas;

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    fs::create_directories(shots);
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.washowosd = 1;
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    const std::string dial = "conname:Home ISP;conname|conntype:1;conntype|";
    qorn.WriteProfiles(
        "keys",
        {{"keys",
          "-",
          {Bind("Shot", VK_F13, 108, "dirsave:" + shots.string() + ";dirsave|extsave:BMP;extsave|"),
           Bind("Lock", VK_F14, 101, ""), Bind("Bin", VK_F15, 109, ""), Bind("Dial", VK_F16, 151, dial),
           Bind("Hang up", VK_F17, 152, dial), Bind("Time", VK_F18, 102, "formattime:dd.mm.yyyy hh:nn;formattime|")}}});
    SetEnvironmentVariableW(L"QORN_SYSTEM_POWER_LOG", power.wstring().c_str());
    fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "rasapi32.dll", qorn.Root() / "rasapi32.dll");
    std::ofstream(ras) << "entry Home ISP\nentry Work VPN\ndial slow\n";
    SetEnvironmentVariableW(L"QORN_FAKE_RAS", ras.wstring().c_str());
  }
  void TearDown() override {
    qorn.Kill();
    SetEnvironmentVariableW(L"QORN_SYSTEM_POWER_LOG", nullptr);
    SetEnvironmentVariableW(L"QORN_FAKE_RAS", nullptr);
  }
};

TEST_F(ToolsNetworkKeys, AScreenshotTheTimeADialUpRoundTripLockAndRecycleBin) {
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";

  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  ASSERT_TRUE(WaitFor([&] { return !fs::is_empty(shots); }, 20s)) << "no screenshot";
  const fs::path shot = fs::directory_iterator(shots)->path();
  EXPECT_EQ(shot.extension(), ".bmp");
  EXPECT_TRUE(WaitFor(
      [&] {
        try {
          TBitmap b;
          b.LoadFromFile(shot.wstring());
          return b.GetWidth() == GetSystemMetrics(SM_CXSCREEN) && b.GetHeight() == GetSystemMetrics(SM_CYSCREEN);
        } catch (...) {
          return false;
        }
      },
      10s))
      << "the file is a picture of the screen";

  ASSERT_TRUE(PressKey(VK_F18) && WaitUntilQornAnsweredTheKeysSent());
  HWND shown = nullptr;
  EXPECT_TRUE(
      WaitFor([&] { return (shown = qorn.FindOwnWindow(L"TOSDtForm", nullptr)) && IsWindowVisible(shown); }, 20s))
      << "the date and time in the text display";
  if (shown) {
    EXPECT_TRUE(SaveWindowShot(shown, ScreenshotDir() / "actions_tools_date_time.png"));
  }

  // A five-second dial: the keys after it are answered, and only recorded.
  ASSERT_TRUE(PressKey(VK_F16) && WaitUntilQornAnsweredTheKeysSent());
  ASSERT_TRUE(WaitFor([&] { return Text(rasLog).find("RasDialA Home ISP") != std::string::npos; }, 20s))
      << "the stand-in library was not called: " << Text(rasLog);
  ASSERT_TRUE(PressKey(VK_F14) && PressKey(VK_F15) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(WaitFor([&] { return Text(power) == "lock\nrecycle bin\n"; }, 20s)) << Text(power);
  EXPECT_EQ(Text(ras).find("active Home ISP"), std::string::npos) << "answered while the dial went on";
  ASSERT_TRUE(WaitFor([&] { return Text(ras).find("active Home ISP") != std::string::npos; }, 30s)) << "dialled";

  ASSERT_TRUE(PressKey(VK_F17) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(WaitFor([&] { return Text(rasLog).find("RasHangUpA Home ISP") != std::string::npos; }, 20s))
      << Text(rasLog);
  EXPECT_TRUE(WaitFor([&] { return Text(ras).find("active Home ISP") == std::string::npos; }, 20s)) << "hung up";
  EXPECT_EQ(Text(rasLog).find("refused"), std::string::npos) << "the records have the system's sizes";
  EXPECT_TRUE(qorn.Running());
}

TEST_F(ToolsNetworkKeys, ALicenceKeyIsTypedIntoItsFieldsAndKillEndsTheProgramInFront) {
  qorn.WriteProfiles(
      "keys",
      {{"keys", "-", {Bind("Key", VK_F13, 103, "specpaste:1cdkey;specpaste|"), Bind("Kill", VK_F14, 104, "")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  TActionTarget target(dir / "target.log", {}, L"--edits 3");
  ASSERT_TRUE(target.Started());
  HWND top = target.Window();
  HWND edits[] = {GetDlgItem(top, 101), GetDlgItem(top, 102), GetDlgItem(top, 103)};
  ASSERT_TRUE(target.BringToFront(0, edits[0]));
  ASSERT_TRUE(WriteClipboardText(L"AAAAA-BBBBB-CCCCC"));
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  auto text = [](HWND edit) {
    wchar_t t[64] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, std::size(t), reinterpret_cast<LPARAM>(t), SMTO_BLOCK, 5000, &n);
    return std::wstring(t);
  };
  EXPECT_TRUE(WaitFor(
      [&] {
        return text(edits[0]) == L"AAAAA" && text(edits[1]) == L"BBBBB" && text(edits[2]) == L"CCCCC" &&
               ReadClipboardText() == L"AAAAA-BBBBB-CCCCC";
      },
      20s))
      << testing::PrintToString(text(edits[0]) + L"|" + text(edits[1]) + L"|" + text(edits[2]));
  EXPECT_TRUE(SaveWindowShot(top, ScreenshotDir() / "actions_tools_licence_key.png"));

  ASSERT_TRUE(BringToFront(top));
  ASSERT_TRUE(PressKey(VK_F14) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_EQ(target.process().wait(20s), 4) << "the program in front ended with exit code 4";
  EXPECT_TRUE(qorn.Running());
}

}  // namespace
