// The keys-and-layouts action's page (its resource names the class as its root).
#include "actions/keys/KeysLayoutsFrame.h"

void RegisterClassesOf_actions_keys() { RegisterClasses<Actions::TKeysLayoutsFrame>(); }
