// What a keys-and-layouts binding (codes 121-125) asks for, read from its plain
// parameter string, and the key events and messages it makes of it: pure, so the
// name table, the readers and the event order are tables of cases.
//   121: "CSA0##name##"              (Ctrl, Shift, Alt: "1" held)
//   122: "CSA0##name##title##class##" (an empty title or class stored as "-")
//   123: a layout handle in decimal; 124: a locale id in decimal; 125: nothing.
#pragma once
#include "actions/SyntheticInput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sub-codes the dispatcher passes (code - 120).
enum class TKeysCode { Emulate = 1, SendToWindow = 2, SwitchLayout = 3, TemporaryLayout = 4, NextLayout = 5 };

// The names the page offers, in its order: "Browser Stop" and "Media Stop" are
// told apart, where one name "Stop" stood for both and browser stop could never be
// chosen.
const std::vector<std::string>& KeyNames();
// A name's virtual key: exact and case-sensitive. A stored "Stop" still sends
// media stop (178), as it always did. nullopt for a name outside the table.
std::optional<std::uint8_t> KeyNameVk(std::string_view name);

struct TKeyChord {
  bool Ctrl = false, Shift = false, Alt = false;
  std::string Key;
  friend bool operator==(const TKeyChord&, const TKeyChord&) = default;
};
struct TWindowKey {
  TKeyChord Chord;
  std::string Title;  // empty: not part of the search
  std::string Class;
  friend bool operator==(const TWindowKey&, const TWindowKey&) = default;
};

TKeyChord ReadKeyChord(std::string_view params);   // 121
TWindowKey ReadWindowKey(std::string_view params);  // 122
std::string WriteKeyChord(const TKeyChord& chord);
std::string WriteWindowKey(const TWindowKey& key);

// 121: held modifiers down (Ctrl, Shift, Alt), the key down and up, the modifiers
// up (Alt, Shift, Ctrl). Empty for a key outside the table.
std::vector<TInputEvent> ChordInput(const TKeyChord& chord);

// 122: the key messages for the window, with the lParam a keyboard would give
// (scan code, repeat 1, the extended bit, and for a release the previous-state and
// transition bits). scanOf: the key's scan code (the system's table).
struct TKeyMessage {
  bool Up = false;
  std::uint8_t Vk = 0;
  std::uint32_t LParam = 0;
  friend bool operator==(const TKeyMessage&, const TKeyMessage&) = default;
};
std::vector<TKeyMessage> WindowKeyMessages(const TKeyChord& chord, std::uint32_t (*scanOf)(std::uint8_t vk));

// 123: the stored layout handle; 124: the stored locale id (1000..32768).
// nullopt for a value that is no such number: the press does nothing.
std::optional<std::uint64_t> ReadLayoutHandle(std::string_view params);
std::optional<std::uint32_t> ReadLocaleId(std::string_view params);
// The layout name LoadKeyboardLayout takes: eight upper-case hexadecimal digits.
std::string LayoutNameOf(std::uint32_t localeId);
