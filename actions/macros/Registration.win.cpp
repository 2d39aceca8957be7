// The macros action's page (its resource names the class as its root).
#include "actions/macros/MacrosFrame.h"

void RegisterClassesOf_actions_macros() { RegisterClasses<Actions::TMacrosFrame>(); }
