// Key strokes built by the pure parameter code (KeyStrokes.h), sent through the one
// road for made-up input (SyntheticInput.h): all events of a chord in one go,
// marked as Qorn's own input.
#pragma once
#include <vector>

#include "actions/KeyStrokes.h"

void SendKeyStrokes(const std::vector<TKeyStroke>& keys);
