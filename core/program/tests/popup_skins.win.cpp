// Popup skins from anyone, through the real Qorn.exe: skin folders the test makes
// (sizes that overflow, pictures too large, a picture outside the folder) must not
// freeze the window thread on a bound key, nor take the focus from the program the
// user types in; a skin that is refused is told once, at start, without a box.
// The shipped "Glass" skin shows over the popup without taking the focus.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/program/tests/QornInstall.h"
#include "testing/FrontWindow.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/PngCodec.h"

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";
using Clock = std::chrono::steady_clock;

bool Visible(HWND w) { return w && IsWindowVisible(w); }
RECT RectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Asks a window every few milliseconds whether it answers, and keeps the longest wait.
class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const auto asked = Clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
            if (waited.count() > longest_) longest_ = static_cast<long>(waited.count());
            std::this_thread::sleep_for(5ms);
          }
        }) {}
  ~AnswerWatch() { Stop(); }
  long Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return longest_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> longest_{0};
  std::thread thread_;
};

// A PNG of one colour, width x height.
std::vector<std::uint8_t> PlainPng(int width, int height) {
  PngImageData image = PngImageData::Blank(PngColorType::Grayscale, width, height);
  std::fill(image.pixels.begin(), image.pixels.end(), 0xC0);
  return EncodePng(image);
}

struct PopupSkins : ::testing::Test {
  TempDir dir{"skins"};
  TQornInstall qorn{dir / "Qorn", Dist};
  fs::path messages = dir / "messages.txt";

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    // Code 0 runs nothing and shows the binding's own notice.
    TKeyRecord hello = KeyBinding("Greeting", VK_F13, Code2Of(VK_F13), "00000000", 0, "");
    hello.OsdText = "Hello";
    qorn.WriteProfiles("notices", {{"notices", "-", {hello}}});
  }
  void TearDown() override {
    qorn.Kill();
    SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", nullptr);
  }
  void UseSink() { SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", messages.wstring().c_str()); }
  // A user who has run Qorn before, notices of pressed keys in the popup, in that skin.
  void WriteSettings(const std::string& skin) {
    TSettingsRecords s;
    s.Main.optchecknewver = 0;
    s.Main.optauto = 0;
    s.Main.osdkeyspressed = 1;
    s.Main.washowosd = 0;
    // Notices stay eleven seconds: a refusal told at start comes some 20 ms after Qorn
    // answers as started, and a second of it could pass before a loaded test looks.
    s.Main.osdsh2 = 10000;
    s.Strings.LanguageName = "English";
    s.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    s.Popup.popupfade = 0;
    s.Popup.popupanim = 0;
    s.Popup.popupopauqe = 255;
    s.Popup.popupdelay = 50;
    s.Popup.PopupPosition = 6;
    s.Popup.popupuseskin = 1;
    s.Strings.PopupSkinName = skin;
    CreateDefaultFonts(s.Fonts);
    qorn.WriteSettings(s);
  }
  fs::path SkinFolder(const std::string& name) const { return qorn.Root() / "skins" / "Popup" / name; }
  void MakeSkin(const std::string& name, const std::string& config, const std::vector<std::uint8_t>& picture) const {
    const fs::path folder = SkinFolder(name);
    fs::create_directories(folder);
    std::ofstream(folder / "config.skin", std::ios::binary) << config;
    std::ofstream(folder / "back.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
  }
  HWND Popup() const { return qorn.FindOwnWindow(L"TPopupForm", nullptr); }
  HWND SkinWindow() const { return qorn.FindOwnWindow(L"TPopupSkinWindow", nullptr); }
  HWND MessageBox() const { return qorn.FindOwnWindow(L"#32770", nullptr); }
  std::string Messages() const { return ReadFileBytes(messages); }
};

struct KeyTimes {
  long popupMs = -1;      // the key to the popup on the screen
  long longestAnswerMs;   // the longest the main window took to answer meanwhile
};

// Presses the bound key in front of the user's window and waits for the popup. The
// skin is read on a worker at start: a key that came first shows the plain popup, and
// the key is pressed again until the skin shows.
KeyTimes PressAndTime(PopupSkins& t, TFrontWindow& front, bool skinned) {
  KeyTimes times{};
  AnswerWatch watch(t.qorn.Window());
  for (int press = 0; press < 10 && times.popupMs < 0; ++press) {
    const auto pressed = Clock::now();
    EXPECT_TRUE(PressKey(VK_F13));
    if (!WaitFor([&] { return Visible(t.Popup()) && (!skinned || Visible(t.SkinWindow())); }, skinned ? 3s : 30s))
      continue;
    times.popupMs =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count());
  }
  EXPECT_GE(times.popupMs, 0) << "no popup came";
  // Long enough for the window thread to finish what the key set off.
  std::this_thread::sleep_for(300ms);
  times.longestAnswerMs = watch.Stop();
  EXPECT_EQ(GetForegroundWindow(), front.Handle()) << "the popup never takes the focus";
  return times;
}

// The shipped Glass skin, as a user who chose it sees a key's popup: the skin's
// picture lies over the plain popup, which shows nothing of itself, and the
// program the user types in keeps the focus. (How soon it shows is measured by
// scripts/bench-popup.sh, not here.)
TEST_F(PopupSkins, TheShippedSkinShowsOverThePopupWithoutTakingTheFocus) {
  WriteSettings("Glass");
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  TFrontWindow front;  // the window the user types in
  ASSERT_TRUE(front.BringToFront());
  const KeyTimes times = PressAndTime(*this, front, true);
  ASSERT_GE(times.popupMs, 0);
  const RECT popup = RectOf(Popup());
  const RECT skin = RectOf(SkinWindow());
  EXPECT_TRUE(EqualRect(&popup, &skin)) << "the skin lies over the popup";
  EXPECT_EQ(MessageBox(), nullptr) << "no box on the key";
  const fs::path shot = ScreenshotDir() / "qorn_popup_skin_glass.png";
  ASSERT_TRUE(SaveWindowShot(Popup(), {SkinWindow()}, shot));
  // Read back from the screen: the skin's pale blue title band and its near-white
  // body, right of the texts; nowhere the popup's own key colour.
  const std::string bytes = ReadFileBytes(shot);
  const PixelBuffer seen = DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).toPixels();
  ASSERT_EQ(seen.width, skin.right - skin.left);
  const auto channel = [](std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
  const std::uint32_t band = seen.at(seen.width - 20, 12);
  EXPECT_GT(channel(band, 0), channel(band, 16) + 20) << std::hex << "title band " << band;
  const std::uint32_t body = seen.at(seen.width - 20, seen.height / 2);
  for (int shift : {0, 8, 16}) EXPECT_GT(channel(body, shift), 200) << std::hex << "body " << body;
  int keyColoured = 0;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) keyColoured += (seen.at(x, y) & 0xFFFFFF) == 0xFF00FF;
  EXPECT_EQ(keyColoured, 0) << "the plain popup under the skin shows";
  EXPECT_EQ(GetForegroundWindow(), front.Handle()) << "still in front after the popup was painted";
  EXPECT_EQ(qorn.Close(), 0);
}

// The shipped Glass skin's description with these lines in place of its own.
std::string GlassWith(const std::string& background, const std::string& labels) {
  return "[Background]\r\nImage=back.png\r\nLeft=12\r\nTop=28\r\nRight=12\r\nBottom=12\r\n" + background +
         "[Labels]\r\nTitle-Top=6\r\nTitle-Left=12\r\nText-Top=54\r\nText-Left=14\r\n" + labels;
}

std::vector<std::uint8_t> GlassPicture() {
  const std::string bytes = ReadFileBytes(Dist / "skins" / "Popup" / "Glass" / "back.png");
  return {bytes.begin(), bytes.end()};
}

TEST_F(PopupSkins, MinimumSizesBeyondTheScreenNeitherFreezeNorGrowThePopup) {
  for (const char* size : {"2147483647", "100000", "16000"}) {
    SCOPED_TRACE(size);
    MakeSkin("Huge", GlassWith(std::string("MinWidth=") + size + "\r\nMinHeight=" + size + "\r\n", ""),
             GlassPicture());
    WriteSettings("Huge");
    ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
    TFrontWindow front;  // the window the user types in
    ASSERT_TRUE(front.BringToFront());
    const KeyTimes times = PressAndTime(*this, front, true);
    const RECT popup = RectOf(Popup());
    EXPECT_LE(popup.right - popup.left, GetSystemMetrics(SM_CXSCREEN)) << "no wider than the screen";
    EXPECT_LE(popup.bottom - popup.top, GetSystemMetrics(SM_CYSCREEN)) << "no higher than the screen";
    const RECT skin = RectOf(SkinWindow());
    EXPECT_TRUE(EqualRect(&popup, &skin)) << "the skin lies over the popup";
    // A generous bound for a busy machine: the fault held the window thread 8-10 s.
    EXPECT_LT(times.longestAnswerMs, 2000) << "the window thread was held";
    qorn.Kill();
  }
}

// A skin refused at start is told there, in the trace and on the text display (which
// never takes the focus); the key shows the plain popup and opens no box.
TEST_F(PopupSkins, RefusedSkinsAreToldAtStartWithTheirReasonAndNeverOnTheKey) {
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::uint8_t> picture;
    const char* told;
  };
  const std::vector<Case> cases = {
      {"Outside", "[Background]\r\nImage=..\\Glass\\back.png\r\nLeft=1\r\nTop=1\r\nRight=1\r\nBottom=1\r\n",
       {}, "Skin Outside: the picture \"..\\Glass\\back.png\" is not in the skin's folder."},
      {"Places", GlassWith("", "Time-Right=2147483647\r\n"), GlassPicture(), "Skin Places: Time-Right"},
      {"Negative", GlassWith("MinWidth=-300\r\n", ""), GlassPicture(), "Skin Negative: MinWidth"},
      {"Big", GlassWith("", ""), PlainPng(3000, 3000), "Skin Big: the picture back.png is too large (3000 x 3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSkin(c.name, c.config, c.picture);
    WriteSettings(c.name);
    qorn.Remove("trace.log");
    qorn.arguments = L"/trace";
    ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
    EXPECT_TRUE(WaitFor([&] { return Visible(qorn.FindOwnWindow(L"TOSDtForm", nullptr)); }, 20s))
        << "the refusal was not shown at start";
    if (c.picture.empty()) {
      EXPECT_TRUE(SaveWindowShot(qorn.FindOwnWindow(L"TOSDtForm", nullptr),
                                 ScreenshotDir() / "qorn_popup_skin_refused_notice.png"));
    }
    EXPECT_TRUE(WaitFor([&] { return qorn.ReadFile("trace.log").find(c.told) != std::string::npos; }, 20s))
        << "told: " << qorn.ReadFile("trace.log");
    TFrontWindow front;  // the window the user types in
    ASSERT_TRUE(front.BringToFront());
    const KeyTimes times = PressAndTime(*this, front, false);
    EXPECT_FALSE(Visible(SkinWindow()));
    EXPECT_EQ(MessageBox(), nullptr) << "no box on the key";
    EXPECT_LT(times.longestAnswerMs, 2000) << "the window thread was held";
    qorn.Kill();
  }
}

}  // namespace
