// The action pages' frames (their resources name them as the root), and the
// windows of the actions (the power question, the delete confirmation, the
// wallpaper menu).
#include "actions/ActionFrame.h"
#include "actions/ActionFrames.h"
#include "actions/BrightnessFrame.h"
#include "actions/ConfForm.h"
#include "actions/CursorFrame.h"
#include "actions/DltForm.h"
#include "actions/DocumentsFrame.h"
#include "actions/FoldersFrame.h"
#include "actions/KeysFrame.h"
#include "actions/MacrosFrame.h"
#include "actions/MediaPlayerFrame.h"
#include "actions/NetworkFrame.h"
#include "actions/OtherToolsFrame.h"
#include "actions/AudioCdFrame.h"
#include "actions/PowerFrame.h"
#include "actions/ProgramsFrame.h"
#include "actions/ScrollFrame.h"
#include "actions/VolumeFrame.h"
#include "actions/WallpaperFrame.h"
#include "actions/WallpaperMenu.h"
#include "actions/WebFrame.h"
#include "actions/WinampFrame.h"
#include "actions/WindowsFrame.h"

void RegisterClassesOf_actions() {
  RegisterClasses<TActionFrame,
                  TFrameEmpty,
                  TFrameVol,
                  TFrameWA,
                  TDltForm,
                  TFrameDisp,
                  TFrameWallpaper,
                  Twalllistmenu,
                  TFrameWnd,
                  TFrameKeyss,
                  TFrameWww,
                  TFrameDoc,
                  TFrameFold,
                  TFrameExe,
                  TFrameOff,
                  TFrameScroll,
                  TFrameMacros,
                  TFrameCursor,
                  TConfForm,
                  TFrameMp,
                  TFrameCD,
                  TFrameOther,
                  TFrameNet>();
}
