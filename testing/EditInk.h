// How a system edit control draws a line of text in a font: the edit lays its line
// out through the script engine, unlike a label or a canvas, and some fonts under
// wine draw a Cyrillic letter raised there after certain others ("Бе³ звука").
#pragma once
#include "vcl/Win.h"

#include <string>

namespace qorn::testing {

// The top row with ink in an edit control on the screen once it shows this text
// (which stays in it); -1 when nothing dark was drawn.
int EditInkTop(HWND edit, const std::wstring& text);

}  // namespace qorn::testing
