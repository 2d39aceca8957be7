// The network action's page (its resource names the class as its root).
#include "actions/network/NetworkFrame.h"

void RegisterClassesOf_actions_network() { RegisterClasses<Actions::TNetworkFrame>(); }
