// A plain window of the test's own, the program in front while keys are pressed at
// a real Qorn: it records the key-downs and key-ups that reach it.
#pragma once
#include "vcl/Win.h"

#include <functional>
#include <string>
#include <vector>

namespace qorn::testing {

// This test program as the key road names the program in front: its full path,
// lower-cased, in the system code page; empty when it cannot be read.
std::string ThisProgramPath();

class TFrontWindow {
 public:
  // Anything else the window does with a message; true when it handled it.
  using TExtra = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam)>;

  // Shown at once, not yet activated.
  explicit TFrontWindow(RECT at = {30, 30, 330, 230}, TExtra extra = {});
  ~TFrontWindow();
  TFrontWindow(const TFrontWindow&) = delete;
  TFrontWindow& operator=(const TFrontWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // In front with the keyboard focus, asked for until it holds (BringToFrontWithFocus),
  // and the X keyboard focus's coming taken in (TakeInXKeyboardFocus of XKeys.h), so
  // that a modifier sent next with SendInput stays held.
  bool Activate();
  // In front only: enough for what the key road decides by the program in front.
  bool BringToFront();

  // The keys that reached the window, system keys too.
  std::vector<WPARAM> KeyDowns;
  std::vector<WPARAM> KeyUps;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  TExtra extra_;
  HWND hwnd_ = nullptr;
};

}  // namespace qorn::testing
