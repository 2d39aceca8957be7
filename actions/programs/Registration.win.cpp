// The programs action's page (its resource names the class as its root).
#include "actions/programs/ProgramsFrame.h"

void RegisterClassesOf_actions_programs() { RegisterClasses<Actions::TProgramsFrame>(); }
