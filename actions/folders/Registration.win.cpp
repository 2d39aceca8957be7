// The folders action's page (its resource names the class as its root).
#include "actions/folders/FoldersFrame.h"

void RegisterClassesOf_actions_folders() { RegisterClasses<Actions::TFoldersFrame>(); }
