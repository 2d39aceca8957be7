// What the hook knows of the modifiers the user holds, from the key events it saw and
// the answers they got, so that it decides a modifier's release on its own: no round
// trip to the program for it, whatever the program is doing.
//
// Alt and Win pressed and let go with nothing the system saw between them are a tap,
// which opens a menu (or the start menu). When a key under them was taken (a chord of
// the program), or Qorn's own input pressed them again after a binding's keys, the
// system saw nothing between: their release goes behind a neutral key.
// Kept free of Win32; positions are those of ModifierPosition (1..8).
#pragma once
#include <bitset>

namespace qorn::tenvora {

class HeldModifiers {
 public:
  // A modifier's key-down of the user; `taken`: the system never saw it. The keyboard
  // repeats the last key pressed only: a key-down of a modifier that does not follow
  // its own key-down is a new press (the key-up of the one before was lost, as Win+L
  // loses it), which no key taken earlier concerns.
  void Down(int position, bool taken);
  // A modifier's key-up of the user: whether it goes behind the neutral key. The
  // modifier is no longer held either way.
  bool Up(int position);
  // Another key of the user; a key-down taken was a chord's key under the modifiers held.
  void OtherKey(bool down, bool taken);
  // Qorn's own input presses a modifier again after keys it sent without it: whether
  // the user still holds it (one let go meanwhile must stay let go). If so, the system
  // sees it pressed with nothing after it, and its release goes behind the neutral key.
  bool PressedAgain(int position);

 private:
  static constexpr int Positions = 9;  // 1..8
  static bool Valid(int position) { return position >= 1 && position < Positions; }
  std::bitset<Positions> userHolds_;
  std::bitset<Positions> systemHolds_;  // the system saw it pressed
  std::bitset<Positions> behindNeutral_;
  int lastDown_ = 0;  // the modifier whose key-down was the user's last key event
};

}  // namespace qorn::tenvora
