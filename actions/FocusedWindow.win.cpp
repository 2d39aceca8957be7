#include "actions/FocusedWindow.h"

HWND FocusedWindow() {
  HWND front = GetForegroundWindow();
  if (!front) return nullptr;
  const DWORD thread = GetWindowThreadProcessId(front, nullptr);
  if (thread == GetCurrentThreadId()) {
    HWND focus = GetFocus();
    return focus ? focus : front;
  }
  // The thread's GUI state is read without joining its input: attaching to a
  // program that is busy would tie Qorn's keyboard state to it.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) return info.hwndFocus;
  return front;
}
