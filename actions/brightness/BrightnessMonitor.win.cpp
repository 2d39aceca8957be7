// The monitor configuration functions of "Dxva2.dll", taken by name: systems before
// Vista lack them, and a monitor without DDC/CI answers none of them.
#include <mutex>
#include <vector>

#include "actions/brightness/BrightnessAction.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace {

// The library's PHYSICAL_MONITOR: a handle and a description.
struct TPhysicalMonitor {
  HANDLE Handle;
  WCHAR Description[128];
};

using TGetCount = BOOL(WINAPI*)(HMONITOR, DWORD*);
using TGetMonitors = BOOL(WINAPI*)(HMONITOR, DWORD, TPhysicalMonitor*);
using TGetBrightness = BOOL(WINAPI*)(HANDLE, DWORD*, DWORD*, DWORD*);
using TSetBrightness = BOOL(WINAPI*)(HANDLE, DWORD);
using TDestroyMonitors = BOOL(WINAPI*)(DWORD, TPhysicalMonitor*);

// A monitor has a handful of physical monitors at most; a count beyond this is a
// broken driver, not a reason to take memory.
constexpr DWORD MaxPhysicalMonitors = 64;

class TDxva2Brightness final : public IMonitorBrightness {
 public:
  explicit TDxva2Brightness(std::wstring library) : name_(std::move(library)) {}
  ~TDxva2Brightness() override {
    if (library_) FreeLibrary(library_);
  }

  bool Available() override {
    std::call_once(loaded_, [this] { load(); });
    return available_;
  }

  bool Change(const std::function<std::uint32_t(const TBrightnessRange&)>& target) override {
    if (!Available()) return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
    DWORD count = 0;
    if (!monitor || !getCount_(monitor, &count) || count == 0 || count > MaxPhysicalMonitors) return false;
    std::vector<TPhysicalMonitor> physical(count);
    if (!getMonitors_(monitor, count, physical.data())) return false;
    // The handles are the system's until given back, on every way out.
    struct TRelease {
      TDestroyMonitors destroy;
      std::vector<TPhysicalMonitor>& monitors;
      ~TRelease() {
        if (destroy) destroy(DWORD(monitors.size()), monitors.data());
      }
    } release{destroy_, physical};
    DWORD minimum = 0, current = 0, maximum = 0;
    if (!getBrightness_(physical[0].Handle, &minimum, &current, &maximum)) return false;
    const std::uint32_t level = target(TBrightnessRange{minimum, current, maximum});
    return setBrightness_(physical[0].Handle, level) != FALSE;
  }

 private:
  void load() {
    library_ = LoadLibraryW(name_.c_str());
    if (!library_) return;
    getCount_ = reinterpret_cast<TGetCount>(
        reinterpret_cast<void*>(GetProcAddress(library_, "GetNumberOfPhysicalMonitorsFromHMONITOR")));
    getMonitors_ = reinterpret_cast<TGetMonitors>(
        reinterpret_cast<void*>(GetProcAddress(library_, "GetPhysicalMonitorsFromHMONITOR")));
    getBrightness_ =
        reinterpret_cast<TGetBrightness>(reinterpret_cast<void*>(GetProcAddress(library_, "GetMonitorBrightness")));
    setBrightness_ =
        reinterpret_cast<TSetBrightness>(reinterpret_cast<void*>(GetProcAddress(library_, "SetMonitorBrightness")));
    destroy_ = reinterpret_cast<TDestroyMonitors>(
        reinterpret_cast<void*>(GetProcAddress(library_, "DestroyPhysicalMonitors")));
    available_ = getCount_ && getMonitors_ && getBrightness_ && setBrightness_;
    if (!available_) {
      Trace(L"brightness: the monitor functions are missing from " + name_);
      FreeLibrary(library_);
      library_ = nullptr;
      getCount_ = nullptr;
      getMonitors_ = nullptr;
      getBrightness_ = nullptr;
      setBrightness_ = nullptr;
      destroy_ = nullptr;
    }
  }

  std::wstring name_;
  std::once_flag loaded_;
  bool available_ = false;
  HMODULE library_ = nullptr;
  TGetCount getCount_ = nullptr;
  TGetMonitors getMonitors_ = nullptr;
  TGetBrightness getBrightness_ = nullptr;
  TSetBrightness setBrightness_ = nullptr;
  TDestroyMonitors destroy_ = nullptr;
};

}  // namespace

std::unique_ptr<IMonitorBrightness> MakeDxva2Brightness(const std::wstring& library) {
  return std::make_unique<TDxva2Brightness>(library);
}
