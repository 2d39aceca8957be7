// The settings' place and archive on the program page of the settings: the box
// that keeps the settings in the user's folder or beside the program (the files
// move at once), and the export and import of every settings file in one archive.
// A move or an import either happens whole or changes nothing; the user is told
// which. An import runs on a thread of its own (SettingsImportJob.h): the window
// answers meanwhile, and the page's import controls wait for its end.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/settings/SettingsImportJob.h"
#include "core/settings/SettingsTransfer.h"
#include "model/Settings.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

class TSettingsStore;

class TSettingsTransferPage {
 public:
  struct THooks {
    // The language's message ("Msg." + name); empty when it has none. Required.
    std::function<std::wstring(const std::wstring& name)> Message;
    // A message box over the window (text, MessageBoxW flags); the button pressed. Required.
    std::function<int(const std::wstring& text, unsigned flags)> Box;
    // The program's settings folder, and the move of every part that uses it. Required.
    std::function<std::filesystem::path()> Folder;
    std::function<void(const std::filesystem::path&)> FolderMoved;
    // The settings saved before an export; false when they could not be (told already).
    std::function<bool()> Save;
    // After an import: the settings, profiles and bindings read again as at start.
    std::function<void()> Reload;
    // An import begins (true) or has ended (false): the controls that would start
    // another change wait, and nothing saves the settings meanwhile.
    std::function<void(bool)> Busy;
    // The user's application-data folder; nullopt when the system names none.
    std::function<std::optional<std::filesystem::path>()> UserDataFolder;
    std::filesystem::path ProgramFolder;
  };
  // settings: the program's store, whose CB_SettingsSave names the place.
  TSettingsTransferPage(TSettingsStore& settings, TCustomComboBox& location, TSaveDialog& exportDialog,
                        TOpenDialog& importDialog, THooks hooks);
  // An import still running is stopped first (and undone when no file took its place yet).
  ~TSettingsTransferPage();

  // The location box changed (ignored while the settings load, and when it shows
  // the place already stored).
  void LocationChanged();
  // The menu items of the export and import button.
  void Export();
  void Import();
  // An import has been started and has not ended.
  bool Importing() const;
  // The window closes: an import under way stops (or, past its turning point,
  // ends), is read in when it went through, and says nothing.
  void EndImport();

  // The folders and the program's links (tests point the folders elsewhere).
  THooks& Hooks() { return hooks_; }
  // Where index 0 and 1 of the box keep the settings.
  std::optional<std::filesystem::path> TargetOf(int index) const;

 private:
  void tell(const std::wstring& messageName, const std::wstring& detail, unsigned flags);
  void tellFailure(const TTransferResult& result, const wchar_t* failedName);
  void importEnded(const TTransferResult& result);

  TSettingsStore& settings_;
  TCustomComboBox& location_;
  TSaveDialog& exportDialog_;
  TOpenDialog& importDialog_;
  THooks hooks_;
  std::unique_ptr<TSettingsImportJob> import_;
  bool quiet_ = false;     // the window closes: no box about the import's end
  bool goingAway_ = false;  // the page is being destroyed: nothing of the window is touched
};
