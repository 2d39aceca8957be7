// A key sent after the input a test waits on, marked so that the test's own
// low-level hook knows it: the hooks see input in the order it was sent, so once
// the marker has passed, every key sent before it has too (and a program takes its
// keys in order: action_target.exe logs the marker when it comes). A test shows
// that nothing more comes by the marker, not by a wait of a fixed time.
#pragma once
#include "vcl/Win.h"

namespace qorn::testing {

// No program of the test's session reads F24 (no keyboard has it), and the marker
// carries its own extra information besides.
inline constexpr ULONG_PTR InputMarkerInfo = 0x51A7E5ED;

inline bool IsInputMarker(const KBDLLHOOKSTRUCT& key) { return key.dwExtraInfo == InputMarkerInfo; }

// For a test's low-level hook: whether the key is the marker (the hook then swallows
// it); its release sets `seen`.
inline bool TakeInputMarker(const KBDLLHOOKSTRUCT& key, bool& seen) {
  if (!IsInputMarker(key)) return false;
  if (key.flags & LLKHF_UP) seen = true;
  return true;
}

// The marker's press and release; a test's hook that sees them swallows them.
inline bool SendInputMarker() {
  INPUT in[2] = {};
  for (INPUT& i : in) {
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = VK_F24;
    i.ki.dwExtraInfo = InputMarkerInfo;
  }
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, in, sizeof(INPUT)) == 2;
}

}  // namespace qorn::testing
