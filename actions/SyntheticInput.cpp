#include "actions/SyntheticInput.h"

#include <algorithm>

#include "tenvora/Tenvora.h"

bool IsExtendedVk(std::uint16_t vk) {
  switch (vk) {
    case 0x21: case 0x22: case 0x23: case 0x24:  // Page Up, Page Down, End, Home
    case 0x25: case 0x26: case 0x27: case 0x28:  // the arrows
    case 0x2C: case 0x2D: case 0x2E:             // Print Screen, Insert, Delete
    case 0x5B: case 0x5C: case 0x5D:             // the Windows keys, Applications
    case 0x6F:                                   // keypad divide
    case 0x90:                                   // Num Lock
    case 0xA3: case 0xA5:                        // right Ctrl, right Alt
      return true;
    default:
      // Browser, volume, media and launch keys.
      return vk >= 0xA6 && vk <= 0xB7;
  }
}

std::vector<TInputEvent> ChordEvents(std::initializer_list<std::uint16_t> keys) {
  std::vector<TInputEvent> events;
  for (std::uint16_t vk : keys) events.push_back(TInputEvent::KeyDown(vk));
  std::vector<std::uint16_t> reversed(keys);
  std::reverse(reversed.begin(), reversed.end());
  for (std::uint16_t vk : reversed) events.push_back(TInputEvent::KeyUp(vk));
  return events;
}

std::vector<TInputEvent> ApartFromHeldModifiers(const std::vector<TInputEvent>& events,
                                                const std::vector<std::uint16_t>& held) {
  const bool keys = std::any_of(events.begin(), events.end(),
                                [](const TInputEvent& e) { return e.Kind == TInputEvent::TKind::Key; });
  if (!keys || held.empty()) return events;
  // LAlt, RAlt, LWin, RWin: let go with nothing the system saw since their press, a tap.
  const auto opensAMenu = [](std::uint16_t vk) { return vk == 0xA4 || vk == 0xA5 || vk == 0x5B || vk == 0x5C; };
  std::vector<TInputEvent> out;
  if (std::any_of(held.begin(), held.end(), opensAMenu)) {
    out.push_back(TInputEvent::KeyDown(TENVORA_NEUTRAL_VK));
    out.push_back(TInputEvent::KeyUp(TENVORA_NEUTRAL_VK));
  }
  for (std::uint16_t vk : held) out.push_back(TInputEvent::KeyUp(vk));
  out.insert(out.end(), events.begin(), events.end());
  for (std::uint16_t vk : held) {
    TInputEvent again = TInputEvent::KeyDown(vk);
    again.HeldAgain = true;
    out.push_back(again);
  }
  return out;
}
