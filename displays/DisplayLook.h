// How the displays look, as the program tells them: each display form takes a
// look value (what to draw with: colours, fonts, opacity, times, places) from the
// program and draws from it alone; none reads the settings records. The program
// makes the values from its settings store and gives them again when the store
// says they changed.
#pragma once
#include "model/Settings.h"
#include "vcl/Controls.h"

namespace Displays {

// A font slot's font and colour on font; an empty slot leaves the font as it is.
void ApplyFont(TFont* font, const TFontSlot& slot);
// A colour setting: -1 means "not chosen", which leaves the current colour.
inline bool ColorChosen(std::int32_t value) { return value != -1; }

}  // namespace Displays
