// The brightness action's page (its resource names the class as its root).
#include "actions/brightness/BrightnessFrame.h"

void RegisterClassesOf_actions_brightness() { RegisterClasses<Actions::TBrightnessFrame>(); }
