// The audio-CD action's page (its resource names the class as its root).
#include "actions/audiocd/AudioCdFrame.h"

void RegisterClassesOf_actions_audiocd() { RegisterClasses<Actions::TAudioCdFrame>(); }
