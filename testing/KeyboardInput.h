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

// A chord as a keyboard sends it, in one go: the modifiers down in the order given,
// the key down and up, the modifiers up in the reverse order.
inline bool PressChord(const std::vector<WORD>& modifiers, WORD vk) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(vk, false));
  inputs.push_back(KeyInput(vk, true));
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) inputs.push_back(KeyInput(*it, true));
  return SendKeys(std::move(inputs));
}

}  // namespace qorn::testing
