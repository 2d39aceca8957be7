#include "actions/wallpaper/WallpaperFrame.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "model/ExtSettings.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Win.h"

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

void TFrameWallpaper::Publish(TPublisher<TFrameWallpaper>& p) {
  p.Field(L"VyPageControl1", &TFrameWallpaper::VyPageControl1);
  p.Field(L"TabSheet1", &TFrameWallpaper::TabSheet1);
  p.Field(L"TabSheet2", &TFrameWallpaper::TabSheet2);
  p.Field(L"FlatRadioButton1", &TFrameWallpaper::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameWallpaper::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameWallpaper::FlatRadioButton3);
  p.Field(L"L_auto_wchange_interval", &TFrameWallpaper::L_auto_wchange_interval);
  p.Field(L"SE_auto_wchange_interval", &TFrameWallpaper::SE_auto_wchange_interval);
  p.Field(L"L_folderlist", &TFrameWallpaper::L_folderlist);
  p.Field(L"folderslist", &TFrameWallpaper::folderslist);
  p.Field(L"B_add_folder", &TFrameWallpaper::B_add_folder);
  p.Field(L"B_delete_folder", &TFrameWallpaper::B_delete_folder);
  p.Field(L"SubFoldersInclude", &TFrameWallpaper::SubFoldersInclude);
  p.Field(L"L_MenuColPict", &TFrameWallpaper::L_MenuColPict);
  p.Field(L"editkolimgcolumns", &TFrameWallpaper::editkolimgcolumns);
  p.Field(L"editkolimglist", &TFrameWallpaper::editkolimglist);
  p.Field(L"L_sizepictinlist", &TFrameWallpaper::L_sizepictinlist);
  p.Field(L"tb_wlistmenuthumbsize", &TFrameWallpaper::tb_wlistmenuthumbsize);
  p.Field(L"L_wlistmenualphause", &TFrameWallpaper::L_wlistmenualphause);
  p.Field(L"tb_wlistmenualphaval", &TFrameWallpaper::tb_wlistmenualphaval);
  p.Field(L"browsfolder", &TFrameWallpaper::browsfolder);
  p.Handler(L"FlatRadioButton1Click", &TFrameWallpaper::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameWallpaper::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameWallpaper::FlatRadioButton3Click);
  p.Handler(L"B_add_folderClick", &TFrameWallpaper::B_add_folderClick);
  p.Handler(L"B_delete_folderClick", &TFrameWallpaper::B_delete_folderClick);
  p.Handler(L"ParamChange", &TFrameWallpaper::ParamChange);
}

void TFrameWallpaper::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().getkey();
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3};
  for (int i = 0; i < 3; ++i) radios[i]->SetChecked(code == WallpaperRandom + i);
  const TWallpaperParams p = ReadWallpaperParams(Bindings().getkeydop(), PageWallpaperDefaults);
  SubFoldersInclude->SetChecked(p.SubFolders);
  editkolimgcolumns->SetValue(p.Columns);
  editkolimglist->SetValue(p.Rows);
  tb_wlistmenualphaval->SetPosition(p.Alpha);
  tb_wlistmenuthumbsize->SetPosition(p.ThumbSize);
  SE_auto_wchange_interval->SetValue(p.Interval);
  reenable_controls();
  showFolders();
}

void TFrameWallpaper::reenable_controls() {
  const bool changer = FlatRadioButton3->GetChecked();
  L_auto_wchange_interval->SetEnabled(changer);
  SE_auto_wchange_interval->SetEnabled(changer);
}

void TFrameWallpaper::setdop() {
  if (filling_ || !IsWallpaperCode(Bindings().getkey())) return;
  TWallpaperParams p;
  p.SubFolders = SubFoldersInclude->GetChecked();
  p.Columns = editkolimgcolumns->GetValue();
  p.Rows = editkolimglist->GetValue();
  p.Alpha = tb_wlistmenualphaval->GetPosition();
  p.ThumbSize = tb_wlistmenuthumbsize->GetPosition();
  p.Interval = SE_auto_wchange_interval->GetValue();
  if (const auto params = WriteWallpaperParams(Bindings().getkeydop(), p)) Bindings().setkeydop(*params);
}

void TFrameWallpaper::radioClick(Flat::TFlatRadioButton* button, std::uint8_t code) {
  if (filling_) return;
  if (button->GetChecked()) Bindings().setkey(code);
  reenable_controls();
  setdop();
}

void TFrameWallpaper::FlatRadioButton1Click(TObject*) { radioClick(FlatRadioButton1, 171); }
void TFrameWallpaper::FlatRadioButton2Click(TObject*) { radioClick(FlatRadioButton2, 172); }
void TFrameWallpaper::FlatRadioButton3Click(TObject*) { radioClick(FlatRadioButton3, 173); }

void TFrameWallpaper::ParamChange(TObject*) { setdop(); }

void TFrameWallpaper::showFolders() {
  TStrings* items = folderslist->GetItems();
  items->BeginUpdate();
  items->Clear();
  if (settings_)
    for (const std::string& folder : settings_->WallpaperFolders) items->Add(AnsiToString(folder));
  items->EndUpdate();
  B_add_folder->SetEnabled(settings_ != nullptr);
  B_delete_folder->SetEnabled(items->Count() > 0);
}

void TFrameWallpaper::B_add_folderClick(TObject*) {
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

void TFrameWallpaper::B_delete_folderClick(TObject*) {
  const int index = folderslist->GetItemIndex();
  if (!settings_ || index < 0 || index >= int(settings_->WallpaperFolders.size())) return;
  settings_->WallpaperFolders.erase(settings_->WallpaperFolders.begin() + index);
  if (settings_->OnValueSet) settings_->OnValueSet();
  showFolders();
}
