#include "core/program/AlreadyRunning.h"

#include "core/language/FirstRunLanguage.h"
#include "core/language/Language.h"

std::wstring StartMessageText(const std::filesystem::path& langFolder, const std::wstring& languageName,
                              std::int32_t uiLanguageId, const std::wstring& key, const std::wstring& english) {
  const bool russianFamily = uiLanguageId == 1049 || uiLanguageId == 1058 || uiLanguageId == 1059;
  TLanguage language(langFolder);
  language.SetLanguage(languageName.empty()
                           ? PickFirstRunLanguage(LanguageCandidates(langFolder), uiLanguageId, russianFamily)
                           : languageName);
  std::wstring text = language.GetLngMessage(key);
  if (text.empty()) text = english;
  return ExpandLineBreaks(text);
}

std::wstring AlreadyRunningText(const std::filesystem::path& langFolder, const std::wstring& languageName,
                                std::int32_t uiLanguageId) {
  return StartMessageText(
      langFolder, languageName, uiLanguageId, L"AlreadyRunning",
      L"Qorn is already running, but it does not answer.\\n\\nEnd Qorn.exe in the Task Manager, then start Qorn again.");
}

std::wstring ImportRecoveryText(TImportRecovery recovery, const std::filesystem::path& langFolder,
                                const std::wstring& languageName, std::int32_t uiLanguageId) {
  switch (recovery) {
    case TImportRecovery::irFinished:
      return StartMessageText(langFolder, languageName, uiLanguageId, L"ImportFinishedAtStart",
                              L"Qorn was ended while it imported settings. The import has now been finished: the "
                              L"settings are the imported ones.");
    case TImportRecovery::irUndone:
      return StartMessageText(langFolder, languageName, uiLanguageId, L"ImportUndoneAtStart",
                              L"Qorn was ended while it imported settings. The import has been undone: the settings "
                              L"are as they were before it.");
    case TImportRecovery::irUnreadable:
    case TImportRecovery::irUnproven:
      return StartMessageText(langFolder, languageName, uiLanguageId, L"ImportLeftAtStart",
                              L"Qorn was ended while it imported settings, and what that import left cannot be "
                              L"settled for certain: its note cannot be read, or a file it wrote is missing or "
                              L"changed. Every file is left as it is in the settings folder below, and this is said "
                              L"at each start until the settings are imported again.");
    case TImportRecovery::irNone: break;
  }
  return {};
}
