// The power action's page (its resource names the class as its root).
#include "actions/power/PowerFrame.h"

void RegisterClassesOf_actions_power() { RegisterClasses<Actions::TPowerFrame>(); }
