// What the program lends the main window's page frames. A page frame takes it by
// one call, Use, before it shows anything, and asks it, never the main window; the
// program (core/program/QornProgram.h) fills it once, as its parts come to be.
#pragma once
#include <filesystem>
#include <functional>

struct TExtSettings;
class IKeyTestList;
class ISettingsPagesHost;
class TKeyEngine;
class TLanguage;
class TPluginHost;
class TSettingsStore;

struct TPageServices {
  TLanguage* Language = nullptr;
  TExtSettings* ExtSettings = nullptr;  // the settings lists (the ignored programs among them)
  TKeyEngine* Engine = nullptr;
  TPluginHost* Plugins = nullptr;  // the plug-ins of the program folder and their switches
  // The settings records the settings pages write, and their files.
  TSettingsStore* Settings = nullptr;
  // The main window's parts the settings pages reach (the tray, the autorun entries ...).
  ISettingsPagesHost* SettingsHost = nullptr;
  // The program's own folder: the portable settings go to its "AppData".
  const std::filesystem::path* ProgramFolder = nullptr;
  // Its "Popup" folder holds the popup skins.
  const std::filesystem::path* SkinFolder = nullptr;
  // The settings saved now, the live key count with them; false when that failed (told already).
  std::function<bool()> SaveSettings;
  // The settings folder moved: every part of the program follows it.
  std::function<void(const std::filesystem::path&)> SettingsFolderMoved;
  // Where the key test lists the keys it sees (nullptr: nowhere).
  std::function<void(IKeyTestList*)> AttachKeyTestList;
};
