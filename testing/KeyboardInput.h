// Keys as a keyboard sends them, for the tests that press keys at a real Qorn.exe
// through SendInput: each key with its scan code (and the extended flag where a
// keyboard sends the E0 prefix), a chord's modifiers around its key.
//
// Header only, with nothing but Win32, so that test tools (which link no test
// support) can use it too.
#pragma once
#include "vcl/Win.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qorn::testing {

// Whether a keyboard sends the key with the E0 prefix: right Ctrl and Alt, the Win
// keys and the menu key (the keys these tests press that have one).
inline bool IsExtendedKey(WORD vk) {
  return vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_LWIN || vk == VK_RWIN || vk == VK_APPS;
}

// The second code Qorn's hook reports for a key these helpers send: the scan code's
// low seven bits, 0x80 added for an extended key.
inline std::uint8_t Code2Of(WORD vk) {
  const auto scan = static_cast<std::uint8_t>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0x7F);
  return static_cast<std::uint8_t>(scan | (IsExtendedKey(vk) ? 0x80 : 0));
}

// The modifier string Qorn records while these modifier keys are held (LShift,
// LCtrl, LWin, LAlt, RAlt, RWin, RCtrl, RShift: '1' at positions 1 to 8).
inline std::string ModifiersOf(const std::vector<WORD>& modifiers) {
  static constexpr WORD positions[8] = {VK_LSHIFT, VK_LCONTROL, VK_LWIN,     VK_LMENU,
                                        VK_RMENU,  VK_RWIN,     VK_RCONTROL, VK_RSHIFT};
  std::string state(8, '0');
  for (WORD modifier : modifiers)
    for (std::size_t i = 0; i < 8; ++i)
      if (positions[i] == modifier) state[i] = '1';
  return state;
}

inline INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

// The key events in one go; whether the system took them all.
inline bool SendKeys(std::vector<INPUT> inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// One key event: down, or up.
inline bool SendKey(WORD vk, bool up) { return SendKeys({KeyInput(vk, up)}); }

// Down and up in one go.
inline bool PressKey(WORD vk) { return SendKeys({KeyInput(vk, false), KeyInput(vk, true)}); }

// Whether the system shows the key down (or up) within 30 s. The system judges a key by
// the keys it shows held when the key comes: one sent right after Alt and Ctrl went
// down, while it still shows Alt alone, comes as a system key (260, not 256). Wine
// shows it in the state of the thread the key went to (a window of this thread in
// front), not always in the asynchronous state. It shows it only once every low-level
// hook of the session has seen the key, and wine gives each hook 2 s: with a Qorn and
// other tests' hooked programs starting on a loaded machine, 5 s were seen to pass.
inline bool WaitForKeyState(WORD vk, bool down) {
  const ULONGLONG end = GetTickCount64() + 30000;
  while ((((GetAsyncKeyState(vk) | GetKeyState(vk)) & 0x8000) != 0) != down) {
    if (GetTickCount64() > end) return false;
    // The thread's own messages go on meanwhile (what WaitFor does).
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(1);
  }
  return true;
}

// A chord as a keyboard sends it: the modifiers down in the order given, each once
// the system shows the one before it held (as a hand is never quicker than that),
// the key down and up, the modifiers up in the reverse order. The modifiers must
// reach a window of this thread in front (nothing takes them).
inline bool PressChord(const std::vector<WORD>& modifiers, WORD vk) {
  for (WORD modifier : modifiers)
    if (!SendKey(modifier, false) || !WaitForKeyState(modifier, true)) return false;
  std::vector<INPUT> inputs{KeyInput(vk, false), KeyInput(vk, true)};
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) inputs.push_back(KeyInput(*it, true));
  return SendKeys(std::move(inputs));
}

}  // namespace qorn::testing
