// The action pages' frames (their resources name them as the root), and the power
// action's question window.
#include "actions/ActionFrame.h"
#include "actions/ActionFrames.h"
#include "actions/ConfForm.h"
#include "actions/PowerFrame.h"
#include "actions/VolumeFrame.h"

void RegisterClassesOf_actions() { RegisterClasses<TActionFrame, TFrameEmpty, TFrameVol, TFrameOff, TConfForm>(); }
