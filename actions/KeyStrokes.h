// A key event as the action types send it to the window in front: the virtual key,
// down or up, and whether it is one of the extended keys (the browser keys are;
// their scan code is then left to the system).
#pragma once
#include <cstdint>
#include <vector>

struct TKeyStroke {
  std::uint8_t Key = 0;
  bool Up = false;
  bool Extended = false;
  friend bool operator==(const TKeyStroke&, const TKeyStroke&) = default;
};

// A key pressed and released.
std::vector<TKeyStroke> KeyPress(std::uint8_t key, bool extended);
