// What the program lends the main window's page frames. A page frame takes it by
// one call, Use, before it shows anything, and asks it, never the main window; the
// program (core/program/QornProgram.h) fills it once, as its parts come to be.
#pragma once
#include <functional>
#include <string>

struct TExtSettings;
class TKeyEngine;
class TLanguage;
class TPluginHost;

struct TPageServices {
  TLanguage* Language = nullptr;
  TExtSettings* ExtSettings = nullptr;  // the settings lists (the ignored programs among them)
  TKeyEngine* Engine = nullptr;
  TPluginHost* Plugins = nullptr;  // the plug-ins of the program folder and their switches
  const std::wstring* KeyPressText = nullptr;  // the key-press counter as the statistics show it
  std::function<void()> ResetKeyPressCount;    // the counter back to 0, at the user's word
};
