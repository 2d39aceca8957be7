#include "actions/KeyStrokes.h"

std::vector<TKeyStroke> KeyPress(std::uint8_t key, bool extended) { return {{key, false, extended}, {key, true, extended}}; }
