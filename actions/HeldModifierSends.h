// How the one input road (SyntheticInput.h) sends keys of Qorn's own to the system
// while the user holds modifiers: apart from them (ApartFromHeldModifiers), and so
// that after every send, whole or cut short, the system holds the modifiers the user
// holds, and a send right after another lets go of the same ones.
// Free of Win32: the system is what ISystemKeyboard says of it, a stand-in in tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "actions/SyntheticInput.h"

class ISystemKeyboard {
 public:
  virtual ~ISystemKeyboard() = default;
  // The sided modifiers (VK_LSHIFT to VK_RWIN) the system shows held now. On Windows
  // the input of a send before may not have reached it yet: SendInput returns before
  // its input went through the hooks.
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

  // Any thread may send; sends go one at a time.
  void Send(const std::vector<TInputEvent>& asked);

  // How long a modifier a send pressed again counts as held while the system does not
  // show it: it takes a send's input in within moments, hooks and all; a press the
  // hook held back (the user had let go) it never shows.
  static constexpr std::uint64_t PressedAgainForMs = 2000;

 private:
  // The user's modifiers for this send: those the system shows, and those a send
  // before pressed again that it does not show yet.
  std::vector<std::uint16_t> UsersModifiers();
  void PressedAgain(const TInputEvent& e);

  ISystemKeyboard& system_;
  std::mutex sending_;
  struct TPressedAgain {
    std::uint16_t Vk;
    std::uint64_t AtMs;
  };
  std::vector<TPressedAgain> pressedAgain_;
};
