#include "core/program/AlreadyRunning.h"

#include "core/language/FirstRunLanguage.h"
#include "core/language/Language.h"
#include "displays/MessageArguments.h"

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
                              L"own files that it had moved aside are back in their places, except where said below.");
    case TImportRecovery::irNone: break;
  }
  return {};
}

namespace {
// Where one of the user's files stands after an undo, and how to settle it; empty
// for a file of the user's in force.
std::wstring SettledFileText(const TSettledFile& file, const std::filesystem::path& langFolder,
                             const std::wstring& languageName, std::int32_t uiLanguageId) {
  const std::wstring name = std::filesystem::path(file.File).make_preferred().wstring();
  const auto say = [&](const wchar_t* key, const wchar_t* english) {
    return FillMessageArguments(StartMessageText(langFolder, languageName, uiLanguageId, key, english),
                                {name, AsidePath(name).wstring()});
  };
  switch (file.Place) {
    case TSettledPlace::spImports:
      return say(L"ImportFileImportsInForce",
                 L"%1: the imported file is in force; no file of yours was there to take its place again.");
    case TSettledPlace::spUsersAside:
      return say(L"ImportFileYoursAside",
                 L"%1: your own file waits as %2, since another file stands in its place. To use yours, end Qorn, "
                 L"move %1 out of the folder and rename %2 to %1.");
    case TSettledPlace::spNone:
      return say(L"ImportFileNone",
                 L"%1: neither your own file nor the imported one is there; Qorn runs without it, on default values.");
    case TSettledPlace::spUsers: break;
  }
  return {};
}
}  // namespace

std::wstring ImportSettledText(const TImportSettling& settled, const std::wstring& settingsFolder,
                               const std::filesystem::path& langFolder, const std::wstring& languageName,
                               std::int32_t uiLanguageId) {
  std::wstring text = ImportRecoveryText(settled.Outcome, langFolder, languageName, uiLanguageId);
  if (text.empty()) return text;
  constexpr std::size_t shown = 10;
  // Each file of the user's not back in force, and how to settle it.
  std::size_t said = 0;
  for (const TSettledFile& file : settled.Files) {
    const std::wstring line = SettledFileText(file, langFolder, languageName, uiLanguageId);
    if (line.empty()) continue;
    if (++said > shown) {
      text += L"\r\n\u2026";
      break;
    }
    text += L"\r\n\r\n" + line;
  }
  // Left as it is, or undone with files left over: those are the user's to see, and where.
  if (settled.Outcome == TImportRecovery::irUnproven && !settled.Left.empty())
    text += L"\r\n\r\n" + StartMessageText(langFolder, languageName, uiLanguageId, L"ImportLeftInFolder",
                                           L"What the import left is kept in the settings folder below:");
  if (settled.Outcome == TImportRecovery::irUnreadable || settled.Outcome == TImportRecovery::irUnproven)
    text += L"\r\n\r\n" + settingsFolder;
  for (std::size_t i = 0; i < settled.Left.size() && i < shown; ++i)
    text += L"\r\n    " + std::filesystem::path(settled.Left[i]).make_preferred().wstring();
  if (settled.Left.size() > shown) text += L"\r\n    \u2026";
  return text;
}
