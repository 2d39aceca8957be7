#include "testing/BystanderWindow.h"

#include <chrono>

namespace qorn::testing {

TBystanderWindow::TBystanderWindow() {
  thread_ = std::thread([this] {
    HWND wnd = CreateWindowExW(0, L"STATIC", L"Bystander", WS_POPUP | WS_BORDER, 700, 500, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    threadId_ = GetCurrentThreadId();
    wnd_ = wnd;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(wnd);
  });
  while (!wnd_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TBystanderWindow::~TBystanderWindow() {
  // The thread's queue exists once it made its window.
  while (!PostThreadMessageW(threadId_, WM_QUIT, 0, 0)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  thread_.join();
}

}  // namespace qorn::testing
