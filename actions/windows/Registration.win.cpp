// The windows action's page (its resource names the class as its root).
#include "actions/windows/WindowsFrame.h"

void RegisterClassesOf_actions_windows() { RegisterClasses<Actions::TWindowsFrame>(); }
