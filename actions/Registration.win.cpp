// The action pages' frames (their resources name them as the root).
#include "actions/ActionFrame.h"
#include "actions/ActionFrames.h"
#include "actions/KeysFrame.h"
#include "actions/VolumeFrame.h"
#include "actions/WindowsFrame.h"

void RegisterClassesOf_actions() { RegisterClasses<TActionFrame, TFrameEmpty, TFrameVol, TFrameWnd, TFrameKeyss>(); }
