// The box of a second start whose running Qorn does not answer: worded in the
// language that Qorn was set to, so a Russian user is not told in English.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// languageName: the language of the settings ("" when there are none yet: the one
// the first run's chooser would offer for uiLanguageId). The English text when the
// language folder gives none; line breaks as CR LF.
std::wstring AlreadyRunningText(const std::filesystem::path& langFolder, const std::wstring& languageName,
                                std::int32_t uiLanguageId);
