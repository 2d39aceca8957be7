// The media-player action's page (its resource names the class as its root).
#include "actions/mediaplayer/MediaPlayerFrame.h"

void RegisterClassesOf_actions_mediaplayer() { RegisterClasses<Actions::TMediaPlayerFrame>(); }
