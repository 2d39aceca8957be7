#include "core/utils/SystemPower.h"

#include <atomic>

#include "tenvora/Tenvora.h"
#include "vcl/Win.h"

namespace {
class TRealSystemPower : public ISystemPower {
 public:
  void MonitorPower(std::uintptr_t window, int state) override {
    // Posted: a sent SC_MONITORPOWER can block until the display driver answers.
    PostMessageW(reinterpret_cast<HWND>(window), WM_SYSCOMMAND, SC_MONITORPOWER, static_cast<LPARAM>(state));
  }
  void SetExecutionState(std::uint32_t flags) override {
    SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
  }
  bool EndSession(std::uint32_t flags) override { return ExitWindowsEx(flags, 0) != 0; }
  bool SetPowerState(bool suspend, bool force) override {
    return SetSystemPowerState(suspend ? TRUE : FALSE, force ? TRUE : FALSE) != 0;
  }
  void StartScreenSaver() override { PostMessageW(GetDesktopWindow(), WM_SYSCOMMAND, SC_SCREENSAVE, 0); }
  void DisableMouse(bool disable) override { ::DisableMouse(disable ? 1 : 0); }
  void LockWorkstation() override { ::LockWorkStation(); }
  bool EmptyRecycleBin() override {
    // Looked up by name: systems without the call only do nothing.
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (!shell) return false;
    using TEmpty = HRESULT(WINAPI*)(HWND, LPCWSTR, DWORD);
    const auto empty = reinterpret_cast<TEmpty>(reinterpret_cast<void*>(GetProcAddress(shell, "SHEmptyRecycleBinW")));
    constexpr DWORD NoConfirmationProgressOrSound = 0x1 | 0x2 | 0x4;
    const bool done = empty && SUCCEEDED(empty(nullptr, nullptr, NoConfirmationProgressOrSound));
    FreeLibrary(shell);
    return done;
  }
};

TRealSystemPower realPower;
// Read by the power worker threads too.
std::atomic<ISystemPower*> installed = nullptr;
}  // namespace

ISystemPower& SystemPower() {
  ISystemPower* p = installed.load();
  return p ? *p : realPower;
}
void SetSystemPower(ISystemPower* power) { installed.store(power); }
