// Benchmark of a bound key's popup in the shipped "Glass" skin (not a test): how
// soon after the key the skinned popup is on the screen, and the longest the main
// window then took to answer a message, for the first key after each start of
// Qorn and for a later key once the first popup has gone.
//
//   bench_popup DIST-FOLDER WORK-FOLDER [STARTS]
// Qorn runs from a portable copy in WORK-FOLDER, started STARTS times (5 by
// default). Each key is pressed while a window of this program is in front, as a
// user types in another program. Prints each start's figures, then the medians and
// the largest against the goals (popup within 50 ms, answers within 100 ms).
#include "vcl/Win.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/program/tests/QornInstall.h"
#include "testing/KeyboardInput.h"

using namespace qorn::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr WORD BoundVk = VK_F13;
constexpr double PopupGoalMs = 50;
constexpr double AnswerGoalMs = 100;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Asks a window every few milliseconds whether it answers, and keeps the longest wait.
class TAnswerWatch {
 public:
  explicit TAnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const auto asked = Clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
            longest_ = std::max<double>(longest_, MsSince(asked));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~TAnswerWatch() { Stop(); }
  double Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return longest_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  std::thread thread_;
};

struct TKeyFigures {
  double popupMs = -1;  // -1: no skinned popup within the wait
  double answerMs = 0;
  bool focusKept = false;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}
double Largest(const std::vector<double>& v) { return v.empty() ? -1 : *std::max_element(v.begin(), v.end()); }

class TBench {
 public:
  TBench(const std::filesystem::path& dist, const std::filesystem::path& work) : qorn_(work / L"Qorn", dist) {
    TSettingsRecords s;
    s.Main.optchecknewver = 0;
    s.Main.optauto = 0;
    s.Main.osdkeyspressed = 1;
    s.Main.washowosd = 0;
    s.Strings.LanguageName = "English";
    s.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    s.Popup.popupfade = 0;
    s.Popup.popupanim = 0;
    s.Popup.popupopauqe = 255;
    s.Popup.popupdelay = 3;  // tenths of a second: gone before the later key
    s.Popup.PopupPosition = 6;
    s.Popup.popupuseskin = 1;
    s.Strings.PopupSkinName = "Glass";
    CreateDefaultFonts(s.Fonts);
    qorn_.WriteSettings(s);
    // Code 0 runs nothing and shows the binding's own notice.
    TKeyRecord hello =
        KeyBinding("Greeting", BoundVk, static_cast<std::uint8_t>(MapVirtualKeyW(BoundVk, MAPVK_VK_TO_VSC) & 0x7F),
                   "00000000", 0, "");
    hello.OsdText = "Hello";
    qorn_.WriteProfiles("notices", {{"notices", "-", {hello}}});

    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = L"QornBenchPopupFront";
    RegisterClassW(&wc);
    front_ = CreateWindowExW(0, wc.lpszClassName, L"in front", WS_POPUP | WS_VISIBLE, 30, 30, 300, 200, nullptr,
                             nullptr, wc.hInstance, nullptr);
  }
  ~TBench() { DestroyWindow(front_); }

  bool Start() {
    if (!qorn_.Start()) return false;
    // A user's first key comes after the start has settled; the skin is read meanwhile.
    Wait(1000);
    return true;
  }
  void Close() { qorn_.Close(); }

  TKeyFigures Key() {
    TKeyFigures f;
    SetForegroundWindow(front_);
    Pump();
    TAnswerWatch watch(qorn_.Window());
    const auto pressed = Clock::now();
    if (!qorn::testing::PressKey(BoundVk)) return f;
    while (MsSince(pressed) < 5000) {
      Pump();
      if (Visible(Popup()) && Visible(SkinWindow())) {
        f.popupMs = MsSince(pressed);
        break;
      }
      Sleep(1);
    }
    // Long enough for the window thread to finish what the key set off.
    Wait(300);
    f.answerMs = watch.Stop();
    f.focusKept = GetForegroundWindow() == front_;
    return f;
  }
  bool WaitUntilPopupGone() {
    const auto start = Clock::now();
    while (Visible(Popup()) && MsSince(start) < 10000) Wait(20);
    return !Visible(Popup());
  }

 private:
  static bool Visible(HWND w) { return w && IsWindowVisible(w); }
  HWND Popup() const { return qorn_.FindOwnWindow(L"TPopupForm", nullptr); }
  HWND SkinWindow() const { return qorn_.FindOwnWindow(L"TPopupSkinWindow", nullptr); }
  static void Wait(int ms) {
    const auto start = Clock::now();
    while (MsSince(start) < ms) {
      Pump();
      Sleep(5);
    }
  }

  TQornInstall qorn_;
  HWND front_ = nullptr;
};

void Summary(const char* what, const std::vector<TKeyFigures>& keys) {
  std::vector<double> popup, answer;
  int plain = 0, focusLost = 0;
  for (const auto& k : keys) {
    if (k.popupMs < 0) ++plain;
    else popup.push_back(k.popupMs);
    answer.push_back(k.answerMs);
    focusLost += !k.focusKept;
  }
  std::printf("%-12s popup  median %6.1f ms  largest %6.1f ms  (goal %.0f ms)%s\n", what, Median(popup), Largest(popup),
              PopupGoalMs, Largest(popup) <= PopupGoalMs && !plain ? "" : "  MISSED");
  std::printf("%-12s answer median %6.1f ms  largest %6.1f ms  (goal %.0f ms)%s\n", what, Median(answer),
              Largest(answer), AnswerGoalMs, Largest(answer) <= AnswerGoalMs ? "" : "  MISSED");
  if (plain || focusLost)
    std::printf("%-12s %d keys without a skinned popup, %d took the focus\n", what, plain, focusLost);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 2;
  const int starts = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
  TBench bench(argv[1], argv[2]);
  std::vector<TKeyFigures> first, later;
  for (int i = 0; i < starts; ++i) {
    if (!bench.Start()) {
      std::fprintf(stderr, "Qorn did not start\n");
      return 3;
    }
    first.push_back(bench.Key());
    if (!bench.WaitUntilPopupGone()) {
      std::fprintf(stderr, "the popup did not go\n");
      return 4;
    }
    later.push_back(bench.Key());
    bench.Close();
    std::printf("start %d: first key popup %6.1f ms, answer %6.1f ms; later key popup %6.1f ms, answer %6.1f ms\n",
                i + 1, first.back().popupMs, first.back().answerMs, later.back().popupMs, later.back().answerMs);
    std::fflush(stdout);
  }
  Summary("first key", first);
  Summary("later key", later);
  return 0;
}
