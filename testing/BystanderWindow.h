// A window of another thread, as another program's would be, shown without the
// activation above the windows there are: the window the system would pass the
// activation to when the active one hides and nothing hands it back.
#pragma once
#include "vcl/Win.h"

#include <atomic>
#include <thread>

namespace qorn::testing {

class TBystanderWindow {
 public:
  TBystanderWindow();
  ~TBystanderWindow();
  TBystanderWindow(const TBystanderWindow&) = delete;
  TBystanderWindow& operator=(const TBystanderWindow&) = delete;
  HWND Handle() const { return wnd_; }

 private:
  std::atomic<HWND> wnd_{nullptr};
  std::atomic<DWORD> threadId_{0};
  std::thread thread_;
};

}  // namespace qorn::testing
