// The mouse-cursor action's page (its resource names the class as its root).
#include "actions/cursor/CursorFrame.h"

void RegisterClassesOf_actions_cursor() { RegisterClasses<Actions::TCursorFrame>(); }
