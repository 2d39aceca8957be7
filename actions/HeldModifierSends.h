// How the one input road (SyntheticInput.h) sends keys of Qorn's own to the system
// while the user holds modifiers: apart from them (ApartFromHeldModifiers), and so
// that after every send the system holds the modifiers the user holds.
// Free of Win32: the system is what ISystemKeyboard says of it, a stand-in in tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actions/SyntheticInput.h"

class ISystemKeyboard {
 public:
  virtual ~ISystemKeyboard() = default;
  // The sided modifiers (VK_LSHIFT to VK_RWIN) the system shows held now.
  virtual std::vector<std::uint16_t> ModifiersShownHeld() = 0;
  // The events in one piece; how many of them the system took, from the first.
  virtual std::size_t Send(const std::vector<TInputEvent>& events) = 0;
  // Whether the keyboard hook is in place: it lets a modifier pressed again for the
  // user (HeldAgain) through only while the user still holds it.
  virtual bool HookInPlace() = 0;
};

class THeldModifierSends {
 public:
  explicit THeldModifierSends(ISystemKeyboard& system) : system_(system) {}
  THeldModifierSends(const THeldModifierSends&) = delete;
  THeldModifierSends& operator=(const THeldModifierSends&) = delete;

  void Send(const std::vector<TInputEvent>& asked);

 private:
  ISystemKeyboard& system_;
};
