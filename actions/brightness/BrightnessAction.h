// The executor of the display brightness family (codes 181-183): raises, lowers or
// sets the brightness of the monitor under the mouse cursor. It works from the
// binding's parameters alone, whether or not a settings page exists.
//
// Every call to a monitor over DDC/CI takes tens of milliseconds, so the presses
// are carried out in order on a thread of the executor, after the hook has its
// answer. A monitor that does not answer is told in the text display
// (FailureNotices.h); a system without the monitor functions stays quiet.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/brightness/BrightnessCommand.h"
#include "actions/FailureNotices.h"
#include "actions/SerialWorker.h"

namespace Actions {

// The monitor under the cursor, as the system's monitor configuration functions
// reach it. Tests put a recorder here; nothing else changes a real monitor.
class IMonitorBrightness {
 public:
  virtual ~IMonitorBrightness() = default;
  // Whether the functions exist; the implementation looks only once.
  virtual bool Available() = 0;
  // Reads the monitor's range, sets the level `target` makes of it; false when
  // the monitor cannot be read or set (nothing changes then).
  virtual bool Change(const std::function<std::uint32_t(const TBrightnessRange&)>& target) = 0;
};

class TBrightnessExecutor : public IActionExecutor {
 public:
  // tell: where a monitor that did not answer is told (from the executor's thread).
  explicit TBrightnessExecutor(IMonitorBrightness& monitor, TFailureNotices::TTeller tell = nullptr)
      : monitor_(monitor), tell_(std::move(tell)) {}

  // subCode = code - 180 (TBrightnessCode); others do nothing.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Returns once every press so far has reached the monitor.
  bool WaitIdle(std::chrono::milliseconds timeout) { return worker_.WaitIdle(timeout); }

 private:
  IMonitorBrightness& monitor_;
  TFailureNotices::TTeller tell_;
  TSerialWorker worker_;  // last: its jobs use the monitor
};

#ifdef _WIN32
// The monitor configuration functions of a library loaded by its name on first
// use ("Dxva2.dll"; a test names its fake). Without the library or one of its
// four functions nothing happens, and the load is not tried again.
std::unique_ptr<IMonitorBrightness> MakeDxva2Brightness(const std::wstring& library = L"Dxva2.dll");
#endif

}  // namespace Actions
