#include "core/mainwindow/ProgramSettingsFrame.h"

#include "core/keys/KeyEngine.h"
#include "core/language/Language.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsStore.h"

#include <algorithm>
#include <filesystem>

TProgramSettingsFrame::TProgramSettingsFrame(TComponent* AOwner) : TSettingsFrame(AOwner) {}

TProgramSettingsFrame::~TProgramSettingsFrame() {
  if (keyTestList_ && Services().AttachKeyTestList) Services().AttachKeyTestList(nullptr);
}

void TProgramSettingsFrame::Publish(TPublisher<TProgramSettingsFrame>& p) {
  p.Field(L"LangList", &TProgramSettingsFrame::LangList);
  p.Field(L"CB_SettingsSave", &TProgramSettingsFrame::CB_SettingsSave);
  p.Field(L"B_ie_settings", &TProgramSettingsFrame::B_ie_settings);
  p.Field(L"ImpExpMenu", &TProgramSettingsFrame::ImpExpMenu);
  p.Field(L"M_ExportSettings", &TProgramSettingsFrame::M_ExportSettings);
  p.Field(L"M_ImportSettings", &TProgramSettingsFrame::M_ImportSettings);
  p.Field(L"ExportSettingsDialog", &TProgramSettingsFrame::ExportSettingsDialog);
  p.Field(L"ImportSettingsDialog", &TProgramSettingsFrame::ImportSettingsDialog);
  p.Field(L"testtable", &TProgramSettingsFrame::testtable);
  p.Field(L"FlatSpeedButton6", &TProgramSettingsFrame::FlatSpeedButton6);
  p.Field(L"B_Open_GlobalHotKeys", &TProgramSettingsFrame::B_Open_GlobalHotKeys);
  p.Field(L"FlatSpeedButton7", &TProgramSettingsFrame::FlatSpeedButton7);
  p.Handler(L"LangListChange", &TProgramSettingsFrame::LangListChange);
  p.Handler(L"CB_SettingsSaveChange", &TProgramSettingsFrame::CB_SettingsSaveChange);
  p.Handler(L"B_ie_settingsClick", &TProgramSettingsFrame::B_ie_settingsClick);
  p.Handler(L"M_ExportSettingsClick", &TProgramSettingsFrame::M_ExportSettingsClick);
  p.Handler(L"M_ImportSettingsClick", &TProgramSettingsFrame::M_ImportSettingsClick);
  p.Handler(L"FlatSpeedButton6Click", &TProgramSettingsFrame::FlatSpeedButton6Click);
  p.Handler(L"B_Open_GlobalHotKeysClick", &TProgramSettingsFrame::B_Open_GlobalHotKeysClick);
  p.Handler(L"FlatSpeedButton7Click", &TProgramSettingsFrame::FlatSpeedButton7Click);
}

void TProgramSettingsFrame::Use(const TPageServices& services) {
  TSettingsFrame::Use(services);
  makeTransfer();
  keyTestList_ = std::make_unique<TKeyTestList>(*testtable);
  if (Services().AttachKeyTestList) Services().AttachKeyTestList(keyTestList_.get());
  LoadLanguageList();
}

void TProgramSettingsFrame::makeTransfer() {
  const TPageServices& services = Services();
  TSettingsStore& store = *services.Settings;
  TSettingsTransferPage::THooks hooks;
  hooks.Message = [language = services.Language](const std::wstring& name) {
    return language ? language->GetLngMessage(name) : std::wstring();
  };
  hooks.Box = [](const std::wstring& text, unsigned flags) {
    return Application->MessageBox(text, L"Qorn", flags);  // as the program's other boxes
  };
  hooks.Folder = [&store] { return store.Folder(); };
  hooks.FolderMoved = [moved = services.SettingsFolderMoved, &store](const std::filesystem::path& folder) {
    moved ? moved(folder) : store.SetFolder(folder);
  };
  hooks.Save = services.SaveSettings;
  hooks.Reload = [reload = services.ReloadSettings] {
    if (reload) reload();
  };
  hooks.Busy = [this, &store](bool busy) {
    B_ie_settings->SetEnabled(!busy);
    CB_SettingsSave->SetEnabled(!busy);
    store.HoldWrites(busy);
  };
  hooks.UserDataFolder = [] { return UserAppDataFolder(); };
  if (services.ProgramFolder) hooks.ProgramFolder = *services.ProgramFolder;
  transfer_ = std::make_unique<TSettingsTransferPage>(store, *CB_SettingsSave, *ExportSettingsDialog,
                                                      *ImportSettingsDialog, std::move(hooks));
}

void TProgramSettingsFrame::ApplyStoredSettings(bool firstRun) {
  TSettingsFrame::ApplyStoredSettings(firstRun);
  if (!Services().Settings) return;
  TSettingsLoadingScope loading;
  CB_SettingsSave->SetItemIndex(Services().Settings->Records().Main.CB_SettingsSave == 1 ? 1 : 0);
}

void TProgramSettingsFrame::ShowStateTexts() {
  TSettingsFrame::ShowStateTexts();
  if (keyTestList_) keyTestList_->ArrangeColumns();
  const TPageServices& services = Services();
  if (!FlatSpeedButton6 || !services.Engine || !services.Language) return;
  const bool on = services.Engine->KeyTestActive();
  FlatSpeedButton6->SetCaption(services.Language->GetLngString(
      std::wstring_view(on ? L"Str.CancelTest" : L"Str.ActivateTest"), FlatSpeedButton6->GetCaption()));
}

void TProgramSettingsFrame::AutorunTaskAvailabilityChanged() {
  if (Options()) Options()->AutorunTaskAvailabilityChanged();
}

void TProgramSettingsFrame::LoadLanguageList() {
  LangList->GetItems()->Clear();
  languageNames_.clear();
  if (!Services().Language) return;
  const std::filesystem::path& folder = Services().Language->LangFolder();
  languageNames_ = ListLanguageNames(folder);
  for (const std::wstring& name : languageNames_) LangList->GetItems()->Add(LanguageOwnName(folder, name));
}

void TProgramSettingsFrame::ShowLanguage(const std::wstring& name) {
  TSettingsLoadingScope quiet;  // the list only shows it; its change handler would load it again
  const auto at = std::find(languageNames_.begin(), languageNames_.end(), name);
  LangList->SetItemIndex(at == languageNames_.end() ? -1 : static_cast<int>(at - languageNames_.begin()));
}

void TProgramSettingsFrame::EndImport() {
  if (transfer_) transfer_->EndImport();
}

void TProgramSettingsFrame::LangListChange(TObject*) {
  const int index = LangList->GetItemIndex();
  if (SettingsLoading != 0 || index < 0 || !Services().SetLanguage) return;
  if (static_cast<std::size_t>(index) >= languageNames_.size()) return;
  Services().SetLanguage(languageNames_[static_cast<std::size_t>(index)]);
}

void TProgramSettingsFrame::CB_SettingsSaveChange(TObject*) {
  if (transfer_) transfer_->LocationChanged();
}

void TProgramSettingsFrame::B_ie_settingsClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  ImpExpMenu->Popup(at.x, at.y);
}

void TProgramSettingsFrame::M_ExportSettingsClick(TObject*) {
  if (transfer_) transfer_->Export();
}

void TProgramSettingsFrame::M_ImportSettingsClick(TObject*) {
  if (transfer_) transfer_->Import();
}

void TProgramSettingsFrame::FlatSpeedButton6Click(TObject*) {
  if (Services().Engine)
    FlatSpeedButton6->SetCaption(Services().Engine->FlatSpeedButton6Click(FlatSpeedButton6->GetCaption()));
}

void TProgramSettingsFrame::B_Open_GlobalHotKeysClick(TObject*) {
  if (Services().OpenGlobalHotKeys) Services().OpenGlobalHotKeys();
}

void TProgramSettingsFrame::FlatSpeedButton7Click(TObject*) {
  if (Services().OpenUpdatePage) Services().OpenUpdatePage();
}
