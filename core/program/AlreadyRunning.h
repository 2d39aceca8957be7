// The boxes of a start before any window exists: worded in the language that Qorn
// was set to, so a Russian user is not told in English.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/settings/ImportJournal.h"

// languageName: the language of the settings ("" when there are none yet: the one
// the first run's chooser would offer for uiLanguageId). The English text when the
// language folder gives none; line breaks as CR LF.
std::wstring StartMessageText(const std::filesystem::path& langFolder, const std::wstring& languageName,
                              std::int32_t uiLanguageId, const std::wstring& key, const std::wstring& english);

// A second start whose running Qorn does not answer.
std::wstring AlreadyRunningText(const std::filesystem::path& langFolder, const std::wstring& languageName,
                                std::int32_t uiLanguageId);

// Which way the import a run was ended in went at this start: finished, undone,
// undone as far as it could be, or left as it was; empty for no import.
std::wstring ImportRecoveryText(TImportRecovery recovery, const std::filesystem::path& langFolder,
                                const std::wstring& languageName, std::int32_t uiLanguageId);

// The whole notice: that text; for an import that could not be finished, where each
// of the user's files not back in force is and how to settle it; and where the
// import's files are when any are left for the user to see: the settings folder, and
// the files it left, one a line, the first ten of them.
std::wstring ImportSettledText(const TImportSettling& settled, const std::wstring& settingsFolder,
                               const std::filesystem::path& langFolder, const std::wstring& languageName,
                               std::int32_t uiLanguageId);
