// The scrolling action's page (its resource names the class as its root).
#include "actions/scroll/ScrollFrame.h"

void RegisterClassesOf_actions_scroll() { RegisterClasses<Actions::TScrollFrame>(); }
