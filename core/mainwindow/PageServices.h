// What the program lends the main window's page frames. A page frame takes it by
// one call, Use, before it shows anything, and asks it, never the main window; the
// program (core/program/QornProgram.h) fills it once, as its parts come to be.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

struct TActionServices;
struct TExtSettings;
struct TKeyTable;
class IKeyTestList;
class ISettingsPagesHost;
class ISettingsReporter;
class TBindingAccess;
class TKeyEngine;
class TLanguage;
class TPluginHost;
class TProfileStore;
class TSettingsStore;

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
  // The main window's parts the settings pages reach (the tray, the autorun entries ...).
  ISettingsPagesHost* SettingsHost = nullptr;
  // Its "Popup" folder holds the popup skins.
  const std::filesystem::path* SkinFolder = nullptr;
  // The settings folder moved: every part of the program follows it.
  std::function<void(const std::filesystem::path&)> SettingsFolderMoved;
  // Where the key test lists the keys it sees (nullptr: nowhere).
  std::function<void(IKeyTestList*)> AttachKeyTestList;
  const std::wstring* KeyPressText = nullptr;  // the key-press counter as the statistics show it
  std::function<void()> ResetKeyPressCount;    // the counter back to 0, at the user's word
};
