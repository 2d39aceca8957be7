// Another program the user types into (bin/typing_window.exe): its window in front with
// the keyboard focus in its edit box, and what reached it. For the tests that open a
// window of ours over it and then expect the keyboard back there.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "testing/WinTesting.h"
#include "vcl/Win.h"

namespace qorn::testing {

class TTypingProgram {
 public:
  // Starts the program; Window() is null when it did not start.
  TTypingProgram();
  ~TTypingProgram();
  TTypingProgram(const TTypingProgram&) = delete;
  TTypingProgram& operator=(const TTypingProgram&) = delete;

  HWND Window() const { return window_; }
  // Puts its window in front and sees it stay there; false when it never got there.
  bool ToFront();
  // The text typed into it so far.
  std::wstring Typed() const;
  // Presses and releases a letter key (A-Z) and waits until the program has it; false
  // (with what it has in `typed`) when the key went elsewhere.
  bool TypeLetter(wchar_t letter, std::wstring& typed);
  // Types the text through the X server (testing/XKeys.h), as a keyboard's keys go
  // where the X keyboard focus is, and waits until the program has all of it; false
  // (with what it has in `typed`) when some of it went elsewhere.
  bool TypeThroughX(std::string_view text, std::wstring& typed);
  // Where a key typed now would go: the window in front, this program's active and
  // focus windows, and the X window with the keyboard focus (for the message of a test
  // whose key did not arrive).
  std::string WhereKeysGo() const;

 private:
  Process process_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

// Presses and releases one key, as the user does, through the system's input.
bool PressKey(WORD vk);
// Holds `modifier` while pressing `vk` (Alt+F4, ...).
bool PressChord(WORD modifier, WORD vk);
// Clicks the left button at a point of the screen, as the user does.
bool ClickAt(int x, int y);

}  // namespace qorn::testing
