// A problem with something the displays were given (a skin, a mute picture) that
// the user must hear of while the program in front keeps the focus: it goes to the
// trace and shows as a notice on the text display, which never activates, no
// wider or higher than the screen however long the name it holds. Never a
// box: a box would take the focus from the program the user types in, and hold the
// window thread until answered. Called from the main loop.
#pragma once
#include <string>

void TellDisplayProblem(const std::wstring& problem);
