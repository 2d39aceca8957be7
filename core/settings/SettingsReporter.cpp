#include "core/settings/SettingsReporter.h"

std::wstring NumberedErrorText(int number) {
  return L"Error #" + std::to_wstring(number) + L": Can not save setting.";
}

namespace {

void ReplaceMark(std::wstring& text, std::wstring_view mark, const std::wstring& value) {
  if (const std::size_t at = text.find(mark); at != std::wstring::npos) text.replace(at, mark.size(), value);
}

}  // namespace

std::wstring FileProblemText(const TFileProblem& problem,
                             const std::function<std::wstring(std::wstring_view)>& getLngMessage) {
  struct TText {
    const wchar_t* name;
    const wchar_t* english;
  };
  const TText text = problem.Kind == TFileProblemKind::NotWritable
                         ? TText{L"SettingsFolderNotWritable",
                                 L"Qorn cannot save its settings in the folder \"%1\". It runs as it is, but no change "
                                 L"of its settings is kept once it ends."}
                     : problem.Kind == TFileProblemKind::InTheWay
                         ? TText{L"SettingsFileInTheWay",
                                 L"Qorn cannot save its settings: \"%1\" stands where it first writes them and cannot "
                                 L"be replaced. Qorn runs as it is, but no change of its settings is kept once it ends, "
                                 L"until that file is moved out of the folder."}
                     : problem.Kind == TFileProblemKind::NotInCodePage
                         ? TText{L"SettingsFileNotInCodePage",
                                 L"The settings file \"%1\" is Unicode text with characters the system's code page "
                                 L"cannot hold. Qorn runs on default values for it and leaves the file as it is until "
                                 L"Qorn ends."}
                     : problem.Kind == TFileProblemKind::Unreadable
                         ? TText{L"SettingsFileUnreadable",
                                 L"Qorn could not read the settings file \"%1\". It runs on default values for it and "
                                 L"leaves the file as it is until Qorn ends."}
                     : problem.Copy.empty()
                         ? TText{L"SettingsFileDamagedNoCopy",
                                 L"The settings file \"%1\" is damaged and no copy of it could be made. Qorn uses what "
                                 L"it could read and leaves the file as it is until Qorn ends."}
                         : TText{L"SettingsFileDamaged",
                                 L"The settings file \"%1\" is damaged. Qorn uses what it could read; the file as it "
                                 L"was is kept in \"%2\"."};
  std::wstring result = getLngMessage ? getLngMessage(text.name) : std::wstring();
  // Without the language's text (no language yet, an older file) the box still says it.
  if (result.find(L"%1") == std::wstring::npos) result = text.english;
  ReplaceMark(result, L"%1", problem.File.wstring());
  ReplaceMark(result, L"%2", problem.Copy.wstring());
  return result;
}
