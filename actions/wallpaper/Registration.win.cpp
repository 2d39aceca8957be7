// The wallpaper action's page and its thumbnail menu (their resources name the classes as their roots).
#include "actions/wallpaper/WallpaperFrame.h"
#include "actions/wallpaper/WallpaperMenu.h"

void RegisterClassesOf_actions_wallpaper() { RegisterClasses<Actions::TWallpaperFrame, Actions::Twalllistmenu>(); }
