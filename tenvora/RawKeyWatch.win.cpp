#include "tenvora/RawKeyWatch.win.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qorn::tenvora {

namespace {

constexpr UINT WM_RAWWATCH_REQUEST = WM_APP + 2;
constexpr wchar_t WatchWindowClass[] = L"TenvoraRawKeyWatch";
constexpr std::uint64_t RawKeyCame = std::uint64_t(1) << 32;

HINSTANCE LibraryInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

}  // namespace

bool RawKeyWatch::Start() {
  if (window_.load()) return true;
  if (thread_) return false;  // started once and failed
  started_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!started_) return false;
  thread_ = CreateThread(nullptr, 0, &RawKeyWatch::ThreadMain, this, 0, nullptr);
  if (!thread_) return false;
  const HANDLE waits[] = {started_, thread_};
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  return window_.load() != nullptr;
}

DWORD WINAPI RawKeyWatch::ThreadMain(void* param) {
  auto* self = static_cast<RawKeyWatch*>(param);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = &RawKeyWatch::WindowProc;
  cls.hInstance = LibraryInstance();
  cls.lpszClassName = WatchWindowClass;
  RegisterClassExW(&cls);
  HWND wnd = CreateWindowExW(0, WatchWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, LibraryInstance(), nullptr);
  if (wnd) SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  self->window_ = wnd;
  SetEvent(self->started_);
  if (!wnd) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

void RawKeyWatch::Watch(bool on) {
  if (HWND wnd = window_.load()) PostMessageW(wnd, WM_RAWWATCH_REQUEST, on ? 1 : 0, 0);
}

std::optional<std::uint32_t> RawKeyWatch::TakeLatest() {
  const std::uint64_t latest = latest_.exchange(0);
  if (!(latest & RawKeyCame)) return std::nullopt;
  return static_cast<std::uint32_t>(latest);
}

LRESULT CALLBACK RawKeyWatch::WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<RawKeyWatch*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  switch (msg) {
    case WM_RAWWATCH_REQUEST: {
      RAWINPUTDEVICE device{};
      device.usUsagePage = 0x01;  // generic desktop
      device.usUsage = 0x06;      // keyboard
      device.dwFlags = wParam ? RIDEV_INPUTSINK : RIDEV_REMOVE;
      device.hwndTarget = wParam ? wnd : nullptr;
      // Without raw input there is no watchdog, but the hook itself still works.
      RegisterRawInputDevices(&device, 1, sizeof device);
      return 0;
    }
    case WM_INPUT: {
      RAWINPUTHEADER header{};
      UINT size = sizeof header;
      if (self &&
          GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_HEADER, &header, &size, sizeof header) !=
              static_cast<UINT>(-1) &&
          header.dwType == RIM_TYPEKEYBOARD)
        self->latest_ = RawKeyCame | static_cast<std::uint32_t>(GetMessageTime());
      break;  // the system's own clean-up of the raw input
    }
    case WM_CLOSE:
      return 0;  // lives as long as the process
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace qorn::tenvora
