// What a quick-macro binding (codes 141, 142) asks for: a plain value of two flag
// characters, "00" by default, a missing character counting as "0".
//   1st "1": record the mouse's moves too, positions relative to the window in front
//   2nd "1": play with the recorded delays between the events (else at once)
#pragma once
#include <string>
#include <string_view>

// The sub-codes the dispatcher passes (code - 140).
enum class TMacrosCode { Record = 1, Play = 2 };

struct TMacroParams {
  bool RecordMoves = false;
  bool WithDelays = false;
  friend bool operator==(const TMacroParams&, const TMacroParams&) = default;
};
TMacroParams ReadMacroParams(std::string_view params);
std::string WriteMacroParams(const TMacroParams& p);
