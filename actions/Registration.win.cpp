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
#include "actions/keys/KeysLayoutsFrame.h"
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
                  TEmptyFrame,
                  Actions::TVolumeFrame,
                  Actions::TWinampFrame,
                  TDltForm,
                  Actions::TBrightnessFrame,
                  Actions::TWallpaperFrame,
                  Actions::Twalllistmenu,
                  Actions::TWindowsFrame,
                  Actions::TKeysLayoutsFrame,
                  Actions::TWebFrame,
                  Actions::TDocumentsFrame,
                  Actions::TFoldersFrame,
                  Actions::TProgramsFrame,
                  Actions::TPowerFrame,
                  Actions::TScrollFrame,
                  Actions::TMacrosFrame,
                  Actions::TCursorFrame,
                  TConfForm,
                  Actions::TMediaPlayerFrame,
                  Actions::TAudioCdFrame,
                  Actions::TOtherToolsFrame,
                  Actions::TNetworkFrame>();
}
