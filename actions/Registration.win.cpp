// The action pages' frames (their resources name them as the root), and the
// windows of the actions (the power question, the delete confirmation, the
// wallpaper menu).
#include "actions/ActionFrame.h"
#include "actions/ActionFrames.h"
#include "actions/brightness/BrightnessFrame.h"
#include "actions/ConfForm.h"
#include "actions/cursor/CursorFrame.h"
#include "actions/DltForm.h"
#include "actions/documents/DocumentsFrame.h"
#include "actions/folders/FoldersFrame.h"
#include "actions/keys/KeysFrame.h"
#include "actions/macros/MacrosFrame.h"
#include "actions/mediaplayer/MediaPlayerFrame.h"
#include "actions/network/NetworkFrame.h"
#include "actions/othertools/OtherToolsFrame.h"
#include "actions/audiocd/AudioCdFrame.h"
#include "actions/power/PowerFrame.h"
#include "actions/programs/ProgramsFrame.h"
#include "actions/scroll/ScrollFrame.h"
#include "actions/volume/VolumeFrame.h"
#include "actions/wallpaper/WallpaperFrame.h"
#include "actions/wallpaper/WallpaperMenu.h"
#include "actions/web/WebFrame.h"
#include "actions/winamp/WinampFrame.h"
#include "actions/windows/WindowsFrame.h"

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
