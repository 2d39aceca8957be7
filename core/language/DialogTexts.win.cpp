#include "core/language/DialogTexts.h"

#include "controls/extended/VyShellTexts.h"
#include "core/language/Language.h"
#include "vcl/Dialogs.h"

void ApplyDialogTexts(const TLanguage& lang) {
  const std::wstring ok = lang.GetLngString(L"Str.InputOK", L"OK");
  const std::wstring cancel = lang.GetLngString(L"Str.InputCancel", L"Cancel");
  SetInputQueryButtonCaptions(ok, cancel);
  SetMessageDlgCaptions({lang.GetLngString(L"Str.BoxWarning", L"Warning"), lang.GetLngString(L"Str.BoxError", L"Error"),
                         lang.GetLngString(L"Str.BoxInformation", L"Information"),
                         lang.GetLngString(L"Str.BoxConfirm", L"Confirm")});
  Vy::TVyShellTexts& shell = Vy::ShellTexts();
  const Vy::TVyShellTexts english;
  shell.Ok = ok;
  shell.Cancel = cancel;
  shell.BrowseForFolder = lang.GetLngString(L"Str.FolderBrowse", english.BrowseForFolder);
  shell.CreateFolder = lang.GetLngString(L"Str.FolderCreate", english.CreateFolder);
  shell.Delete = lang.GetLngString(L"Str.FolderDelete", english.Delete);
  shell.NewFolder = lang.GetLngString(L"Str.FolderNew", english.NewFolder);
  shell.UnableToCreateFolder =
      ExpandLineBreaks(lang.GetLngString(L"Str.FolderCannotCreate", english.UnableToCreateFolder));
  shell.NameTooLong = lang.GetLngString(L"Str.FolderNameTooLong", english.NameTooLong);
}
