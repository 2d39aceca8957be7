// What the program lends the action types: each executor is made with it (its row's
// maker in ActionCatalog.cpp), and each settings page gets it through
// TActionFrame::Use before it shows a binding. Nothing here is owned by the
// actions; a service the program does not have is null, and the action does
// without it. The on-screen displays (displays/OnScreenDisplays.h) and the calls that
// would change the machine (core/utils/SystemPower.h) have their own one seam each.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

class TAudioMixer;
class TacProcessList;
class INamedTimers;
class ITexts;
struct TExtSettings;
namespace Actions {
struct TPowerLink;
}

struct TActionServices {
  TAudioMixer* Mixer = nullptr;           // the program's one mixer
  TacProcessList* Processes = nullptr;    // the running programs
  INamedTimers* Timers = nullptr;         // the program's named timers
  TExtSettings* Settings = nullptr;       // the extended settings lists ("WinAmp", "Wallpapers", ...)
  const ITexts* Texts = nullptr;          // the current language
  std::uintptr_t MainWindow = 0;          // the main window's handle: the owner of confirmations
  Actions::TPowerLink* Power = nullptr;   // the monitor timers and the power countdown (PowerLink.h)
  // A full-screen program in front keeps the displays away.
  std::function<bool()> FullScreen = [] { return false; };
  // Forgets which modifier keys the key road holds down: the keys of a lock (Win+L)
  // are released while the session is locked, where the hook hears nothing.
  std::function<void()> ResetModifiers = [] {};
  // The settings folder as it is now (it can move while the program runs).
  std::function<std::filesystem::path()> SettingsFolder = [] { return std::filesystem::path(); };
};
