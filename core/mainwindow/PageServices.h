// What the program lends the main window's page frames. A page frame takes it by
// one call, Use, before it shows anything, and asks it, never the main window; the
// program (core/program/QornProgram.h) fills it once, as its parts come to be.
#pragma once

class ITexts;
class TPluginHost;

struct TPageServices {
  TPluginHost* Plugins = nullptr;  // the plug-ins of the program folder and their switches
  const ITexts* Texts = nullptr;   // the language of the texts the pages word themselves
};
