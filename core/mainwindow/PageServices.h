// What the program lends the main window and its page frames. A page frame takes
// it by one call, Use, before it shows anything, and asks it, never the main window;
// the main window is made with it. The program (core/program/QornProgram.h) fills it
// once, as its parts come to be, before it makes the window.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct TActionServices;
struct TExtSettings;
struct TKeyTable;
class IKeyTestList;
namespace Actions {
class IMonitorSwitch;
}
class ISettingsReporter;
class TAutorun;
class TGlobalHotKeys;
class TBindingAccess;
class TKeyEngine;
class TLanguage;
class TPluginHost;
class TProfileStore;
class TSettingsStore;
class TTrayUnit;
class TUpdateCheck;

struct TPageServices {
  TLanguage* Language = nullptr;
  TExtSettings* ExtSettings = nullptr;  // the settings lists (the ignored programs among them)
  TKeyEngine* Engine = nullptr;
  TPluginHost* Plugins = nullptr;  // the plug-ins of the program folder and their switches
  TKeyTable* EditList = nullptr;  // the bindings of the edited profile, as the key list shows them
  TProfileStore* Profiles = nullptr;  // the profile table and files the keys page edits and saves
  TBindingAccess* Bindings = nullptr;  // the selected binding, as the action pages read and write it
  const TActionServices* ActionServices = nullptr;  // what the action pages are lent
  ISettingsReporter* Reporter = nullptr;  // a save that failed, told to the user
  const std::filesystem::path* ProgramFolder = nullptr;  // where the version history lies
  std::function<void(const std::string&)> ProfileSaved;  // a profile's file written: the key road takes it up
  std::function<void()> ProgramProfilesChanged;  // the per-program profiles read again
  // The program's settings saved, the key-press count with them; false when that failed (told already).
  std::function<bool()> SaveSettings;
  // The settings records the settings pages write, and their files.
  TSettingsStore* Settings = nullptr;
  // The program's parts the window and its settings pages drive.
  TTrayUnit* Tray = nullptr;
  TAutorun* Autorun = nullptr;  // starting with Windows: the "Run" value and the log-on task
  TGlobalHotKeys* HotKeys = nullptr;
  TUpdateCheck* UpdateCheck = nullptr;
  Actions::IMonitorSwitch* Monitor = nullptr;  // the power action's hold on the monitor
  // What the settings pages ask of them (empty: nothing is done). How locks are
  // shown changed: the tray's picture and lock icons follow.
  std::function<void()> LockDisplayChanged;
  // Starting with Windows: the "Run" value made to match the two settings.
  std::function<void(bool autorun, bool logonTask)> AutorunChanged;
  // The log-on task built (true) or removed (false); false when that failed.
  std::function<bool(bool build)> AutorunTaskChanged;
  // Whether the Task Scheduler can be used at all.
  std::function<bool()> AutorunTaskAvailable;
  // Loads the language and words every window and page again; false when it cannot be loaded.
  std::function<bool(const std::wstring&)> SetLanguage;
  // After an import: the settings, profiles and bindings read again and shown as at start.
  std::function<void()> ReloadSettings;
  // The global hot keys dialog and the update page, over the dimmed main window.
  std::function<void()> OpenGlobalHotKeys;
  std::function<void()> OpenUpdatePage;
  // Its "Popup" folder holds the popup skins.
  const std::filesystem::path* SkinFolder = nullptr;
  // The settings folder moved: every part of the program follows it.
  std::function<void(const std::filesystem::path&)> SettingsFolderMoved;
  // Where the key test lists the keys it sees (nullptr: nowhere).
  std::function<void(IKeyTestList*)> AttachKeyTestList;
  const std::wstring* KeyPressText = nullptr;  // the key-press counter as the statistics show it
  std::function<void()> ResetKeyPressCount;    // the counter back to 0, at the user's word

  // --- what the main window's messages and close path ask of the program
  // Whether a suspend query now comes from a bound Sleep key just pressed.
  std::function<bool(std::uintptr_t wParam)> RefusePowerQuery;
  // The session was locked (or its console disconnected), or is back.
  std::function<void(bool locked)> SessionLocked;
  // Before the close saves: keys already taken run first, their counts with them.
  std::function<void()> FinishPendingKeys;
  // The profile table, the edited profile and the settings saved.
  std::function<void()> SaveBeforeClose;
  // Before the program ends: the pastes under way stop and give the user's clipboard
  // back, within their own bounds. False when none is under way; else ended runs
  // once all have ended, from the message loop, told whether one could not give the
  // clipboard back (the user told so).
  std::function<bool(std::function<void(bool clipboardLost)> ended)> EndPastes;
  // A paste that borrowed the user's clipboard runs or waits.
  std::function<bool()> PastesUnderWay;
  // A close request while a first start's chooser (the language, the plug-ins) is
  // open: the start ends there, with nothing more shown and nothing saved (the next
  // start is a first one). False when no chooser is open.
  std::function<bool()> EndFirstStart;
  // The window is being freed: the program stops what would reach it (the hook, the
  // plug-ins, the tray's hold on it).
  std::function<void()> WindowGoes;
};
