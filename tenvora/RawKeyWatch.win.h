// Watches raw keyboard input on a thread of its own, for the hook watchdog: the time
// of the latest raw key, read now and then by the hook thread. Raw input is
// delivered as a message to the thread that registered for it, for every key; on
// the hook thread that message (and the call that reads it) competed with the next
// key's hook call, and made every passed key slower than a bare hook's.
#pragma once
#include "vcl/Win.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace qorn::tenvora {

class RawKeyWatch {
 public:
  RawKeyWatch() = default;
  RawKeyWatch(const RawKeyWatch&) = delete;
  RawKeyWatch& operator=(const RawKeyWatch&) = delete;

  // Starts the thread the first time; it runs for the rest of the process. False
  // when it could not (the hook then goes without its watchdog).
  bool Start();
  // Registers for raw keyboard input, or drops it; asked of the watch thread, not waited for.
  void Watch(bool on);
  // The message time of the latest raw key since the last call, if any came.
  std::optional<std::uint32_t> TakeLatest();

 private:
  static DWORD WINAPI ThreadMain(void* self);
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HANDLE thread_ = nullptr;
  std::atomic<HWND> window_{nullptr};
  HANDLE started_ = nullptr;
  // Bit 32 set: a raw key came; the low 32 bits: its message time.
  std::atomic<std::uint64_t> latest_{0};
};

}  // namespace qorn::tenvora
