// Keys as a keyboard sends them, for the tests that press keys at a real Qorn.exe
// through SendInput: each key with its scan code (and the extended flag where a
// keyboard sends the E0 prefix), a chord's modifiers around its key; and a window
// of the test's own in front, which records the keys that reach it.
#pragma once
#include "vcl/Win.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qorn::testing {

// Whether a keyboard sends the key with the E0 prefix: right Ctrl and Alt, the Win
// keys and the menu key (the keys these tests press that have one).
bool IsExtendedKey(WORD vk);

// The second code Qorn's hook reports for a key these helpers send: the scan code's
// low seven bits, 0x80 added for an extended key.
std::uint8_t Code2Of(WORD vk);

// The modifier string Qorn records while these modifier keys are held (LShift,
// LCtrl, LWin, LAlt, RAlt, RWin, RCtrl, RShift: '1' at positions 1 to 8).
std::string ModifiersOf(const std::vector<WORD>& modifiers);

// One key event: down, or up.
bool SendKey(WORD vk, bool up);
// Down and up in one go.
bool PressKey(WORD vk);
// A chord as a keyboard sends it, in one go: the modifiers down in the order given,
// the key down and up, the modifiers up in the reverse order.
bool PressChord(const std::vector<WORD>& modifiers, WORD vk);

// A plain window of the test's own, shown at once: the program in front while keys
// are pressed. It records the key-downs and key-ups that reach it (system keys too).
class TFrontWindow {
 public:
  // Anything else the window should do with a message; true when handled.
  using TExtra = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam)>;

  explicit TFrontWindow(RECT at = {30, 30, 330, 230}, TExtra extra = {});
  ~TFrontWindow();
  TFrontWindow(const TFrontWindow&) = delete;
  TFrontWindow& operator=(const TFrontWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // In front with the keyboard focus (BringToFrontWithFocus).
  bool Activate();
  bool InFront() const { return GetForegroundWindow() == hwnd_; }

  std::vector<WPARAM> KeyDowns;
  std::vector<WPARAM> KeyUps;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  TExtra extra_;
  HWND hwnd_ = nullptr;
};

}  // namespace qorn::testing
