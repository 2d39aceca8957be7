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
      return StartMessageText(langFolder, languageName, uiLanguageId, L"ImportLeftAtStart",
                              L"Qorn was ended while it imported settings, and what that import left cannot be "
                              L"settled for certain: its note cannot be read. Every file is left as it is in the "
                              L"settings folder below, and this is said at each start until the settings are "
                              L"imported again.");
    case TImportRecovery::irUnproven:
      return StartMessageText(langFolder, languageName, uiLanguageId, L"ImportUnprovenAtStart",
                              L"Qorn was ended while it imported settings, and that import cannot be finished: a "
                              L"file it wrote is missing or changed. It has been undone as far as it could be: your "
                              L"own files that it had moved aside are back in their places, and your settings are in "
                              L"force. What the import left is kept in the settings folder below:");
    case TImportRecovery::irNone: break;
  }
  return {};
}

std::wstring ImportSettledText(const TImportSettling& settled, const std::wstring& settingsFolder,
                               const std::filesystem::path& langFolder, const std::wstring& languageName,
                               std::int32_t uiLanguageId) {
  std::wstring text = ImportRecoveryText(settled.Outcome, langFolder, languageName, uiLanguageId);
  if (text.empty()) return text;
  // Left as it is, or undone with files left over: those are the user's to see, and where.
  if (settled.Outcome == TImportRecovery::irUnreadable || settled.Outcome == TImportRecovery::irUnproven)
    text += L"\r\n\r\n" + settingsFolder;
  constexpr std::size_t shown = 10;
  for (std::size_t i = 0; i < settled.Left.size() && i < shown; ++i)
    text += L"\r\n    " + std::filesystem::path(settled.Left[i]).make_preferred().wstring();
  if (settled.Left.size() > shown) text += L"\r\n    \u2026";
  return text;
}
