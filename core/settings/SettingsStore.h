// Moving the settings records and the extended settings lists to and from the
// settings folder: "stg.db" and "stgex.ini". Both files are replaced whole and
// safely on every save; reading either never depends on the other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/ExtSettings.h"
#include "model/Settings.h"
#include "core/settings/SettingsFileGuard.h"
#include "core/settings/SettingsReporter.h"

inline constexpr std::string_view SettingsFileName = "stg.db";
// More than any real "stg.db" holds: a larger file is damaged and read only this far.
inline constexpr std::size_t MaxSettingsFileBytes = 1 << 16;
inline constexpr std::uint32_t SaveEveryKeyPresses = 1000;

// What applying the settings needs to know of the machine (given by the main window).
struct TSettingsEnvironment {
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int PixelsPerInch = 96;
  std::filesystem::path ProgramFolder;
  bool PortableMarkerExists = false;  // "AppData\portable_on" beside the program
  std::string StartupLanguage;        // the language chosen at start-up (first run)
  std::function<std::string()> MakeInstallationId;
};

// Which records a change touched. A listener shows again what it takes from them.
enum class TSettingsPart : std::uint8_t { Main, Popup, Strings, Colors, Fonts, HotKeys, All };

// What the settings pages do with the records once their values are filled in.
struct TAppliedSettings {
  bool FirstRun = false;
  // Then the language change handler runs; empty when the settings name none (the
  // program then takes the language a first run would offer).
  std::string LanguageToSelect;
  std::vector<std::uint16_t> HotKeysToRegister;  // non-zero words, in slot order
};

class TSettingsStore {
 public:
  // The records start at their defaults until the files are read.
  TSettingsStore(std::filesystem::path folder, TExtSettings& ext, ISettingsReporter& reporter);

  const std::filesystem::path& Folder() const { return folder_; }
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  std::filesystem::path SettingsFilePath() const { return folder_ / SettingsFileName; }
  std::filesystem::path ExtFilePath() const { return folder_ / ExtSettingsFileName; }
  // The program's settings, which this store alone holds, reads and writes. A page
  // writes them through its services and then says what it changed (Changed);
  // whoever shows something of them listens (Listen) and is told.
  const TSettingsRecords& Records() const { return records_; }
  TSettingsRecords& Records() { return records_; }

  using TListener = std::function<void(TSettingsPart)>;
  // Listeners are told in the order they were added, for as long as the store lives.
  void Listen(TListener listener) { listeners_.push_back(std::move(listener)); }
  // Tells every listener that `part` changed. Reading the files and applying
  // them tell All by themselves.
  void Changed(TSettingsPart part);

  // Reads "stg.db" over the records (a missing file is created empty, which marks
  // a first run until the first save) and the four sections of "stgex.ini" into
  // their lists. SettingsLoading is set meanwhile. A file that cannot be read is
  // reported once and left alone by every later save; a damaged "stg.db" keeps
  // its original beside it.
  void LoadMainSetingsFromFile();

  // A first run: "stg.db" is missing or empty (not one that could not be looked at).
  bool IsFirstRun() const;

  // The record side of applying the settings: first-run positions and folder
  // choice, the list values split into their lists, the installation id, fonts
  // for every slot. The controls take the records afterwards.
  TAppliedSettings ApplyMainSettings(const TSettingsEnvironment& env);

  // How long a locked file is tried at loading.
  void SetReadRetry(TReadRetry retry) { guard_.SetReadRetry(retry); }
  // How the files are looked at (tests put in a look that fails).
  void SetFileLooker(TFileLooker looker) { guard_.SetLooker(std::move(looker)); }

  // Writes "stg.db" (created when missing) and "stgex.ini", except a file that
  // could not be read at loading. On a failure reports "Error #101" and returns
  // false; the file that failed keeps its old contents.
  // reportFailure false: a failure is not told (a box about the same folder was shown already).
  bool saveprogramsetting(std::int32_t liveKeyPressCount, bool reportFailure = true);
  // Whether the settings file could be saved now; told once when it could not (a
  // read-only folder), so the user knows before making changes that would be lost.
  void CheckFolderWritable();

  // While held, saves write nothing: an import is replacing the files, and what
  // it brings is read in when it ends.
  void HoldWrites(bool hold) { writesHeld_ = hold; }

  // The save after every 1000 key presses.
  void KeyPressCounted(std::uint32_t liveKeyPressCount);

 private:
  std::filesystem::path folder_;
  TSettingsRecords records_;
  TExtSettings& ext_;
  ISettingsReporter& reporter_;
  TSettingsFileGuard guard_{reporter_};
  bool folderToldNotWritable_ = false;
  bool settingsFileUnknown_ = false;  // "stg.db" could not be looked at
  bool writesHeld_ = false;
  std::vector<TListener> listeners_;
};

// Whole-number division rounded to nearest, halves to even.
int RoundDivHalfEven(long long numerator, long long denominator);

// Whether `folder` is `parent` or lies inside it, comparing whole path components
// without regard to case ("C:\Q" is not a parent of "C:\Qorn data").
bool IsFolderInside(const std::filesystem::path& folder, const std::filesystem::path& parent);
