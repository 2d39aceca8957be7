#include "actions/SyntheticInput.h"

#include <algorithm>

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
