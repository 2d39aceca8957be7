#include "testing/FrontWindow.h"

#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/System.h"

namespace qorn::testing {

std::string ThisProgramPath() {
  wchar_t buffer[MAX_PATH * 2] = {};
  DWORD size = MAX_PATH * 2;
  if (!QueryFullProcessImageNameW(GetCurrentProcess(), 0, buffer, &size)) return {};
  std::wstring path(buffer, size);
  CharLowerBuffW(path.data(), size);
  return StringToAnsi(path);
}

TFrontWindow::TFrontWindow(RECT at, TExtra extra) : extra_(std::move(extra)) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"QornTestFrontWindow";
  RegisterClassW(&wc);  // fails harmlessly for the second window of a test
  hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"in front", WS_POPUP | WS_VISIBLE, at.left, at.top, at.right - at.left,
                          at.bottom - at.top, nullptr, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TFrontWindow::~TFrontWindow() { DestroyWindow(hwnd_); }

bool TFrontWindow::Activate() { return BringToFrontWithFocus(hwnd_) && TakeInXKeyboardFocus(hwnd_); }

bool TFrontWindow::BringToFront() { return qorn::testing::BringToFront(hwnd_); }

LRESULT CALLBACK TFrontWindow::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TFrontWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) self->KeyDowns.push_back(wParam);
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP) self->KeyUps.push_back(wParam);
    if (self->extra_ && self->extra_(msg, wParam, lParam)) return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace qorn::testing
