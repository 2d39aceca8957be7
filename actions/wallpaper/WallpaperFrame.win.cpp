#include "actions/wallpaper/WallpaperFrame.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "model/ExtSettings.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Win.h"

namespace Actions {

namespace {

constexpr std::uint8_t WallpaperRandom = 171;
constexpr std::uint8_t WallpaperChanger = 173;
bool IsWallpaperCode(std::uint8_t code) { return code >= WallpaperRandom && code <= WallpaperChanger; }

// The settings keep the folders in the system's code page: a name it cannot spell
// is kept by its short name, and refused when it has none.
std::optional<std::string> StorableFolder(const std::wstring& path) {
  std::string ansi = StringToAnsi(path);
  if (AnsiToString(ansi) == path) return ansi;
  std::wstring shortPath(MAX_PATH, L'\0');
  const DWORD n = GetShortPathNameW(path.c_str(), shortPath.data(), MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::nullopt;
  shortPath.resize(n);
  ansi = StringToAnsi(shortPath);
  if (AnsiToString(ansi) == shortPath) return ansi;
  return std::nullopt;
}

// Two spellings of one folder: case, "/" for "\" and a closing separator aside.
std::wstring FolderKey(std::wstring path) {
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

}  // namespace

void TWallpaperFrame::Publish(TPublisher<TWallpaperFrame>& p) {
  p.Field(L"VyPageControl1", &TWallpaperFrame::VyPageControl1);
  p.Field(L"TabSheet1", &TWallpaperFrame::TabSheet1);
  p.Field(L"TabSheet2", &TWallpaperFrame::TabSheet2);
  p.Field(L"FlatRadioButton1", &TWallpaperFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TWallpaperFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TWallpaperFrame::FlatRadioButton3);
  p.Field(L"L_auto_wchange_interval", &TWallpaperFrame::L_auto_wchange_interval);
  p.Field(L"SE_auto_wchange_interval", &TWallpaperFrame::SE_auto_wchange_interval);
  p.Field(L"L_folderlist", &TWallpaperFrame::L_folderlist);
  p.Field(L"folderslist", &TWallpaperFrame::folderslist);
  p.Field(L"B_add_folder", &TWallpaperFrame::B_add_folder);
  p.Field(L"B_delete_folder", &TWallpaperFrame::B_delete_folder);
  p.Field(L"SubFoldersInclude", &TWallpaperFrame::SubFoldersInclude);
  p.Field(L"L_MenuColPict", &TWallpaperFrame::L_MenuColPict);
  p.Field(L"editkolimgcolumns", &TWallpaperFrame::editkolimgcolumns);
  p.Field(L"editkolimglist", &TWallpaperFrame::editkolimglist);
  p.Field(L"L_sizepictinlist", &TWallpaperFrame::L_sizepictinlist);
  p.Field(L"tb_wlistmenuthumbsize", &TWallpaperFrame::tb_wlistmenuthumbsize);
  p.Field(L"L_wlistmenualphause", &TWallpaperFrame::L_wlistmenualphause);
  p.Field(L"tb_wlistmenualphaval", &TWallpaperFrame::tb_wlistmenualphaval);
  p.Field(L"browsfolder", &TWallpaperFrame::browsfolder);
  p.Handler(L"B_add_folderClick", &TWallpaperFrame::B_add_folderClick);
  p.Handler(L"B_delete_folderClick", &TWallpaperFrame::B_delete_folderClick);
  p.Handler(L"ParamChange", &TWallpaperFrame::ParamChange);
}

void TWallpaperFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().ActionCode();
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3};
  for (int i = 0; i < 3; ++i) radios[i]->SetChecked(code == WallpaperRandom + i);
  const TWallpaperParams p = ReadWallpaperParams(Bindings().Params(), PageWallpaperDefaults);
  SubFoldersInclude->SetChecked(p.SubFolders);
  editkolimgcolumns->SetValue(p.Columns);
  editkolimglist->SetValue(p.Rows);
  tb_wlistmenualphaval->SetPosition(p.Alpha);
  tb_wlistmenuthumbsize->SetPosition(p.ThumbSize);
  SE_auto_wchange_interval->SetValue(p.Interval);
  reenable_controls();
  showFolders();
}

void TWallpaperFrame::reenable_controls() {
  const bool changer = FlatRadioButton3->GetChecked();
  L_auto_wchange_interval->SetEnabled(changer);
  SE_auto_wchange_interval->SetEnabled(changer);
}

void TWallpaperFrame::setdop() {
  if (filling_ || !IsWallpaperCode(Bindings().ActionCode())) return;
  TWallpaperParams p;
  p.SubFolders = SubFoldersInclude->GetChecked();
  p.Columns = editkolimgcolumns->GetValue();
  p.Rows = editkolimglist->GetValue();
  p.Alpha = tb_wlistmenualphaval->GetPosition();
  p.ThumbSize = tb_wlistmenuthumbsize->GetPosition();
  p.Interval = SE_auto_wchange_interval->GetValue();
  if (const auto params = WriteWallpaperParams(Bindings().Params(), p)) Bindings().SetParams(*params);
}

void TWallpaperFrame::radioClick(Flat::TFlatRadioButton* button, std::uint8_t code) {
  if (filling_) return;
  if (button->GetChecked()) Bindings().SetActionCode(code);
  reenable_controls();
  setdop();
}

void TWallpaperFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  radioClick(&button, code);
}

void TWallpaperFrame::ParamChange(TObject*) { setdop(); }

void TWallpaperFrame::showFolders() {
  TStrings* items = folderslist->GetItems();
  items->BeginUpdate();
  items->Clear();
  if (settings_)
    for (const std::string& folder : settings_->WallpaperFolders) items->Add(AnsiToString(folder));
  items->EndUpdate();
  B_add_folder->SetEnabled(settings_ != nullptr);
  B_delete_folder->SetEnabled(items->Count() > 0);
}

void TWallpaperFrame::B_add_folderClick(TObject*) {
  if (!settings_ || !browsfolder->Execute()) return;
  const std::wstring path = browsfolder->GetSelectedPathName();
  if (path.empty()) return;
  const auto stored = StorableFolder(path);
  if (!stored) return;
  // A folder listed twice would only double its pictures' chances and the search.
  std::vector<std::string>& folders = settings_->WallpaperFolders;
  const std::wstring key = FolderKey(AnsiToString(*stored));
  if (std::any_of(folders.begin(), folders.end(),
                  [&](const std::string& f) { return FolderKey(AnsiToString(f)) == key; }))
    return;
  folders.push_back(*stored);
  if (settings_->OnValueSet) settings_->OnValueSet();
  showFolders();
  folderslist->SetItemIndex(folderslist->GetItems()->Count() - 1);
}

void TWallpaperFrame::B_delete_folderClick(TObject*) {
  const int index = folderslist->GetItemIndex();
  if (!settings_ || index < 0 || index >= int(settings_->WallpaperFolders.size())) return;
  settings_->WallpaperFolders.erase(settings_->WallpaperFolders.begin() + index);
  if (settings_->OnValueSet) settings_->OnValueSet();
  showFolders();
}

}  // namespace Actions
