// The main window's handlers of the language list, the settings' place and
// archive, and the key test on the program page; the pages do the work.
#include <system_error>

#include "core/mainwindow/MainWindow.h"
#include "core/settings/SettingsFolder.h"

void TMainForm::publishSettingsTransfer(TPublisher<TMainForm>& p) {
  p.Field(L"LangList", &TMainForm::LangList);
  p.Field(L"CB_SettingsSave", &TMainForm::CB_SettingsSave);
  p.Field(L"B_ie_settings", &TMainForm::B_ie_settings);
  p.Field(L"ImpExpMenu", &TMainForm::ImpExpMenu);
  p.Field(L"M_ExportSettings", &TMainForm::M_ExportSettings);
  p.Field(L"M_ImportSettings", &TMainForm::M_ImportSettings);
  p.Field(L"ExportSettingsDialog", &TMainForm::ExportSettingsDialog);
  p.Field(L"ImportSettingsDialog", &TMainForm::ImportSettingsDialog);
  p.Field(L"testtable", &TMainForm::testtable);
  p.Field(L"FlatSpeedButton6", &TMainForm::FlatSpeedButton6);
  p.Handler(L"LangListChange", &TMainForm::LangListChange);
  p.Handler(L"CB_SettingsSaveChange", &TMainForm::CB_SettingsSaveChange);
  p.Handler(L"B_ie_settingsClick", &TMainForm::B_ie_settingsClick);
  p.Handler(L"M_ExportSettingsClick", &TMainForm::M_ExportSettingsClick);
  p.Handler(L"M_ImportSettingsClick", &TMainForm::M_ImportSettingsClick);
  p.Handler(L"FlatSpeedButton6Click", &TMainForm::FlatSpeedButton6Click);
}

void TMainForm::makeSettingsTransfer() {
  TSettingsTransferPage::THooks hooks;
  hooks.Message = [this](const std::wstring& name) { return GetLngMessage(name); };
  hooks.Box = [this](const std::wstring& text, unsigned flags) {
    return Application->MessageBox(text, L"Qorn", flags);  // as the program's other boxes
  };
  hooks.Folder = [this] { return Settings().Folder(); };
  hooks.FolderMoved = [this](const std::filesystem::path& folder) { program_.SetSettingsFolder(folder); };
  hooks.Save = [this] { return Settings().saveprogramsetting(KeyPressCount()); };
  hooks.Reload = [this] {
    // What start-up reads and applies, with the place of the settings kept: the
    // files are where they are, whatever the archive's "stg.db" says.
    const std::int32_t location = MainSettings.CB_SettingsSave;
    Settings().LoadMainSetingsFromFile();
    MainSettings.CB_SettingsSave = location;
    LoadKeys();
    applyStoredSettings();
  };
  hooks.Busy = [this](bool busy) {
    B_ie_settings->SetEnabled(!busy);
    CB_SettingsSave->SetEnabled(!busy);
    Settings().HoldWrites(busy);
  };
  hooks.UserDataFolder = [] { return UserAppDataFolder(); };
  hooks.ProgramFolder = ProgramFolder;
  settingsTransfer_ = std::make_unique<TSettingsTransferPage>(*CB_SettingsSave, *ExportSettingsDialog,
                                                              *ImportSettingsDialog, std::move(hooks));
  keyTestList_ = std::make_unique<TKeyTestList>(*testtable);
  program_.AttachKeyTestList(keyTestList_.get());
  loadlanglist();
}

void TMainForm::applyStoredSettings() {
  TSettingsEnvironment env;
  env.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  env.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  env.PixelsPerInch = GetSystemFontSize();
  env.ProgramFolder = ProgramFolder;
  std::error_code ec;
  env.PortableMarkerExists = std::filesystem::exists(ProgramFolder / PortableMarker, ec);
  if (program_.FirstRun && Settings().IsFirstRun())
    WithoutTrayMenu([&] { env.StartupLanguage = StringToAnsi(program_.FirstRunLanguage()); });
  env.MakeInstallationId = [] { return F_Genuid(); };
  const TAppliedSettings applied = Settings().ApplyMainSettings(env);
  settingsPages_->ApplyMainSettings(applied.FirstRun);
  hotKeys_->RegisterStoredHotKeys(applied.HotKeysToRegister);
  program_.SetKeyPressCount(MainSettings.KeyPressCount);
  if (AboutFrame) AboutFrame->ShowKeyPresses();
  selectLanguage(AnsiToString(applied.LanguageToSelect));
  KeyListPage().ShowActionIcons(MainSettings.ShowActionIcons == 1);
  KeyListPage().Changed();
  TSettingsLoadingScope loading;
  CB_SettingsSave->SetItemIndex(MainSettings.CB_SettingsSave == 1 ? 1 : 0);
}

void TMainForm::loadlanglist() {
  LangList->GetItems()->Clear();
  for (const std::wstring& name : ListLanguageNames(Language().LangFolder())) LangList->GetItems()->Add(name);
}

void TMainForm::selectLanguage(const std::wstring& name) {
  {
    TSettingsLoadingScope quiet;  // the list only shows it; the change below loads it
    LangList->SetItemIndex(LangList->GetItems()->IndexOf(name));
  }
  // A language whose file is gone leaves the list on no item rather than a wrong one.
  SetLanguage(name);
}

void TMainForm::LangListChange(TObject*) {
  const int index = LangList->GetItemIndex();
  if (SettingsLoading != 0 || index < 0) return;
  SetLanguage(LangList->GetItems()->Get(index));
}

void TMainForm::CB_SettingsSaveChange(TObject*) { settingsTransfer_->LocationChanged(); }

void TMainForm::B_ie_settingsClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  ImpExpMenu->Popup(at.x, at.y);
}

void TMainForm::M_ExportSettingsClick(TObject*) { settingsTransfer_->Export(); }

void TMainForm::M_ImportSettingsClick(TObject*) { settingsTransfer_->Import(); }

void TMainForm::FlatSpeedButton6Click(TObject*) {
  FlatSpeedButton6->SetCaption(Engine().FlatSpeedButton6Click(FlatSpeedButton6->GetCaption()));
}

void TMainForm::keyTestCaption() {
  if (!FlatSpeedButton6 || !program_.HasEngine()) return;
  const bool on = Engine().KeyTestActive();
  FlatSpeedButton6->SetCaption(GetLngString(on ? L"Str.CancelTest" : L"Str.ActivateTest", FlatSpeedButton6->GetCaption()));
}
