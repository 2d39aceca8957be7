// What the settings pages reach beyond the program's services: the parts the main
// window owns (the tray, the autorun entries, the dialogs it dims itself for) and
// its one language path. The main window implements it and hands it to the program,
// which lends it to the pages with their services (PageServices.h).
#pragma once
#include <string>

class ISettingsPagesHost {
 public:
  virtual ~ISettingsPagesHost() = default;
  // The tray's picture and lock icons after a change of how locks are shown.
  virtual void LockDisplayChanged() = 0;
  // Starting with Windows: the "Run" value made to match the two settings.
  virtual void AutorunChanged(bool autorun, bool logonTask) = 0;
  // The log-on task built (true) or removed (false); false when that failed.
  virtual bool AutorunTaskChanged(bool build) = 0;
  // Whether the Task Scheduler can be used at all.
  virtual bool AutorunTaskAvailable() = 0;
  // Loads the language and translates every window and page; false when it cannot be loaded.
  virtual bool SetLanguage(const std::wstring& name) = 0;
  // After an import: the settings, profiles and bindings read again and shown as at start.
  virtual void ReloadSettings() = 0;
  // The global hot keys dialog, over the dimmed window.
  virtual void OpenGlobalHotKeys() = 0;
  // The update page, over the dimmed window.
  virtual void OpenUpdatePage() = 0;
};
