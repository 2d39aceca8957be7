// The action pages' frames (their resources name them as the root).
#include "actions/ActionFrame.h"
#include "actions/ActionFrames.h"
#include "actions/DocumentsFrame.h"
#include "actions/FoldersFrame.h"
#include "actions/ProgramsFrame.h"
#include "actions/VolumeFrame.h"
#include "actions/WebFrame.h"

void RegisterClassesOf_actions() { RegisterClasses<TActionFrame, TFrameEmpty, TFrameVol, TFrameWww, TFrameDoc, TFrameFold, TFrameExe>(); }
