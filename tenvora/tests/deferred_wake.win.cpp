// The wake of keys that passed waits for the keys to pause, and never for long.
#include "tenvora/DeferredWake.win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "testing/WinTesting.h"

namespace {

using namespace std::chrono_literals;
using qorn::tenvora::DeferredWake;
using qorn::tenvora::WM_TENVORA_DRAIN;
using qorn::testing::WaitFor;

// Counts the keys the wake's thread has seen read when the drain message arrives.
struct Owner {
  static inline std::atomic<int> reads{0};
  static inline int readsAtDrain = -1;
  static inline WPARAM opened = 0;
  HWND wnd = nullptr;

  Owner() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_TENVORA_DRAIN) {
        readsAtDrain = reads.load();
        opened = wp;
        return 0;
      }
      return DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QornTestDeferredWakeOwner";
    RegisterClassW(&wc);
    wnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    reads = 0;
    readsAtDrain = -1;
  }
  ~Owner() { DestroyWindow(wnd); }
};

TEST(DeferredWake, WaitsUntilTheKeysPause) {
  Owner owner;
  ASSERT_TRUE(owner.wnd);
  // Three more keys come while the wake waits, then none.
  // Its thread runs for the rest of the process, as in the library: never freed.
  auto& wake = *new DeferredWake([] {
    const int n = ++Owner::reads;
    return static_cast<std::uint64_t>(n < 4 ? n : 4);
  });
  ASSERT_TRUE(wake.Start());
  ASSERT_TRUE(wake.Request(owner.wnd, 7));
  ASSERT_TRUE(WaitFor([] { return Owner::readsAtDrain >= 0; }, 10s)) << "no drain message came";
  EXPECT_EQ(Owner::opened, 7u);
  EXPECT_EQ(Owner::readsAtDrain, 5) << "the wake went before the keys paused, or waited on after";
}

TEST(DeferredWake, KeysThatNeverPauseDelayItOnlySoLong) {
  Owner owner;
  ASSERT_TRUE(owner.wnd);
  auto& wake = *new DeferredWake([] { return static_cast<std::uint64_t>(++Owner::reads); });
  ASSERT_TRUE(wake.Start());
  ASSERT_TRUE(wake.Request(owner.wnd, 1));
  ASSERT_TRUE(WaitFor([] { return Owner::readsAtDrain >= 0; }, 10s)) << "a steady stream of keys held the wake";
  const int bound = static_cast<int>(DeferredWake::MaxDelayMs / DeferredWake::SettleMs) + 1;
  EXPECT_EQ(Owner::readsAtDrain, bound);
}

}  // namespace
