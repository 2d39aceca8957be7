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

// Which way the import a run was ended in went at this start: finished or undone;
// empty for no import or a journal left as it was.
std::wstring ImportRecoveryText(TImportRecovery recovery, const std::filesystem::path& langFolder,
                                const std::wstring& languageName, std::int32_t uiLanguageId);
