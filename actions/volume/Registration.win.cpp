// The volume action's page (its resource names the class as its root).
#include "actions/volume/VolumeFrame.h"

void RegisterClassesOf_actions_volume() { RegisterClasses<Actions::TVolumeFrame>(); }
