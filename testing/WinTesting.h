// Helpers for tests under wine: start programs, wait for windows, take screenshots.
#pragma once
#include "vcl/Win.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

namespace qorn::testing {

// Polls cond (pumping this thread's messages) until it holds or the time is up.
bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds timeout);

// Makes wnd the foreground window. A window of another test's program may take the
// front for a moment, so it asks until wnd holds it; whether it does.
bool BringToFront(HWND wnd, std::chrono::milliseconds timeout = std::chrono::seconds(30));
// The same, and wnd holds the keyboard focus: in front is not enough for keys.
bool BringToFrontWithFocus(HWND wnd, std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Puts the pointer on a point of wnd's client area and waits until the system reports
// it there; whether it does. A test that presses a control by a message puts the
// pointer where it presses first, as a hand would: while the control holds the mouse,
// every move the system reports (another program's window appearing under the pointer
// makes one) tells the control where the pointer is, and a press made elsewhere left it.
bool PointerAt(HWND wnd, POINT client, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The mouse moved to a point of the screen, with button events there when asked
// (MOUSEEVENTF_LEFTDOWN...): the position travels with the event, as a mouse's does.
// A cursor set on its own (SetCursorPos) may still be overtaken by another program's
// report of where the pointer was before (its window appearing or moving under the
// pointer makes one), and a press at "wherever the pointer is" then lands there.
bool MouseAt(POINT screen, DWORD buttons = 0);

// The captions of a report list view's columns that its columns are too narrow to
// show whole (the header's padding counted); empty when every caption fits.
std::vector<std::wstring> CutColumnCaptions(HWND listView);

// A window as a failure message names it: handle, class, caption and whose it is.
std::string WindowDescription(HWND wnd);

// Waits for a top-level window of that class and caption.
HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, std::chrono::milliseconds timeout);

// A child process, ended (and waited for) when the object goes.
class Process {
 public:
  Process() = default;
  Process(const std::filesystem::path& exe, const std::wstring& args = L"",
          const std::filesystem::path& workDir = {});
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  bool running() const;
  DWORD id() const { return info_.dwProcessId; }
  HANDLE handle() const { return info_.hProcess; }
  // Exit code, or -1 when it did not end in time.
  long wait(std::chrono::milliseconds timeout);
  void kill();

 private:
  PROCESS_INFORMATION info_{};
};

// Saves the whole screen as a PNG file; false when it could not.
bool SaveScreenshot(const std::filesystem::path& file);
// Saves one window's area of the screen.
bool SaveWindowShot(HWND wnd, const std::filesystem::path& file);
// Saves the area of a window and of the windows it shows above itself (a dropped
// list, a menu), each lifted above the ones before it.
bool SaveWindowShot(HWND wnd, std::initializer_list<HWND> above, const std::filesystem::path& file);

// Where test screenshots go: <build>/screenshots.
std::filesystem::path ScreenshotDir();

}  // namespace qorn::testing
