// The other-tools action's page (its resource names the class as its root).
#include "actions/othertools/OtherToolsFrame.h"

void RegisterClassesOf_actions_othertools() { RegisterClasses<Actions::TOtherToolsFrame>(); }
