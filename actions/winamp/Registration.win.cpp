// The Winamp action's page (its resource names the class as its root).
#include "actions/winamp/WinampFrame.h"

void RegisterClassesOf_actions_winamp() { RegisterClasses<Actions::TWinampFrame>(); }
