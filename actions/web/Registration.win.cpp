// The web action's page (its resource names the class as its root).
#include "actions/web/WebFrame.h"

void RegisterClassesOf_actions_web() { RegisterClasses<Actions::TWebFrame>(); }
