// The one way the action types press keys at the window in front: all events of a
// chord in one go (nothing the user types gets between them), each marked as
// Qorn's own input, so the hook lets it through instead of running a binding on it
// again (a binding on the browser home key that sends that key would loop).
#pragma once
#include <vector>

#include "actions/KeyStrokes.h"

void SendKeyStrokes(const std::vector<TKeyStroke>& keys);
