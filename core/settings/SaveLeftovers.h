// What a save leaves when the process ends half-way: "<file>.qorn-save" (SafeFile.h;
// "<file>.qorn-save.qorn-save" where that name was taken), a whole or a partial copy
// that never took the file's place. The next save of
// that file replaces it, but a file saved rarely (a profile not edited, the kept
// copy of a damaged file) would keep it for good. A start that holds the settings
// folder alone, so that no other Qorn may be saving there, removes them.
#pragma once
#include <filesystem>
#include <vector>

// Whether Qorn itself saves the file (relative to the settings folder) through a
// safe write: "stg.db", "stgex.ini", "profile.db", the import's note, "portable_on",
// the profiles ("profiles\<name>.gpf" and ".lpf" of a valid name), the names in
// alsoSaved (those of the plug-ins), and the kept copies of damaged ones
// ("<name>.bad", "<name>.bad2" .. "<name>.bad9"). Names compared as the file system
// compares them.
bool IsSavedInSettingsFolder(const std::filesystem::path& relative,
                             const std::vector<std::filesystem::path>& alsoSaved);

// Removes the save temporary of every such file in the settings folder and its
// "profiles" folder: plain files of their own alone (no link, nor what one leads
// to), none of any other name. Returns what was
// removed (relative to the folder).
std::vector<std::filesystem::path> RemoveLeftSaveTemporaries(const std::filesystem::path& settingsFolder,
                                                             const std::vector<std::filesystem::path>& alsoSaved);
