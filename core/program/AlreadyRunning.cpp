#include "core/program/AlreadyRunning.h"

#include "core/language/FirstRunLanguage.h"
#include "core/language/Language.h"

std::wstring AlreadyRunningText(const std::filesystem::path& langFolder, const std::wstring& languageName,
                                std::int32_t uiLanguageId) {
  const bool russianFamily = uiLanguageId == 1049 || uiLanguageId == 1058 || uiLanguageId == 1059;
  TLanguage language(langFolder);
  language.SetLanguage(languageName.empty()
                           ? PickFirstRunLanguage(LanguageCandidates(langFolder), uiLanguageId, russianFamily)
                           : languageName);
  std::wstring text = language.GetLngMessage(L"AlreadyRunning");
  if (text.empty())
    text =
        L"Qorn is already running, but it does not answer.\\n\\nEnd Qorn.exe in the Task Manager, then start Qorn "
        L"again.";
  return ExpandLineBreaks(text);
}
