// Wakes the owner thread on behalf of the hook thread, a moment later and from a
// thread of its own. Waking another thread is a call into the system that costs
// far more than the rest of a passed key's way through the hook (under wine a
// round trip to the server), and the woken owner then competes with the keys still
// going through the hooks. Keys that passed are only reported, so their wake can
// wait until the keys in flight are through: it is sent once keys have paused for
// SettleMs (a burst of keys, a held key's repeats, then drains in one go), and at
// the latest MaxDelayMs after it was asked for, well before the exchange would take
// the owner for stuck. A key that waits for its answer never comes here.
//
// The hook thread only takes a slim lock and signals a condition variable, both of
// which stay inside the process.
#pragma once
#include "vcl/Win.h"

#include <cstdint>
#include <functional>

namespace qorn::tenvora {

class DeferredWake {
 public:
  // A pause this long between keys lets the wake go.
  static constexpr DWORD SettleMs = 2;
  // However busy the keys, a wake waits no longer than this.
  static constexpr DWORD MaxDelayMs = 100;

  // `keysSeen` counts the keys that reached the hook so far; it is read from the
  // wake's own thread.
  explicit DeferredWake(std::function<std::uint64_t()> keysSeen) : keysSeen_(std::move(keysSeen)) {}
  DeferredWake(const DeferredWake&) = delete;
  DeferredWake& operator=(const DeferredWake&) = delete;

  // Starts the thread the first time; it runs for the rest of the process.
  bool Start();
  // Asks for the drain message to `owner` soon; false when the thread does not run
  // (the caller then sends it itself).
  bool Request(HWND owner, std::uint64_t opened);

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Run();
  // Returns once no key came for SettleMs, or MaxDelayMs after it began.
  void WaitForPause() const;

  std::function<std::uint64_t()> keysSeen_;

  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE requested_ = CONDITION_VARIABLE_INIT;
  bool pending_ = false;
  HWND owner_ = nullptr;
  std::uint64_t opened_ = 0;
  HANDLE thread_ = nullptr;
};

// The message that makes the owner window drain the exchange (wParam: the opening).
inline constexpr UINT WM_TENVORA_DRAIN = WM_APP + 2;

}  // namespace qorn::tenvora
