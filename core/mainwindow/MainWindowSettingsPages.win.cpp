// The main window's side of its settings pages: the frames made in their sheets,
// and the stored settings applied at start and after an import.
#include <system_error>

#include "core/mainwindow/MainWindow.h"
#include "core/settings/SettingsFolder.h"

std::vector<TSettingsFrame*> TMainForm::settingsFrames() const {
  std::vector<TSettingsFrame*> frames;
  for (TSettingsFrame* frame :
       std::initializer_list<TSettingsFrame*>{ProgramSettingsFrame, DisplaySettingsFrame, PopupSettingsFrame})
    if (frame) frames.push_back(frame);
  return frames;
}

namespace {
template <class T>
T* MakePage(Vy::TVyTabSheet& sheet, const TPageServices& services) {
  T* page = CreateFrame<T>(&sheet);
  page->SetParent(&sheet);
  page->SetAlign(alClient);
  page->Use(services);
  return page;
}
}  // namespace

void TMainForm::makeSettingsFrames() {
  ProgramSettingsFrame = MakePage<TProgramSettingsFrame>(*TabSheet4, program_.PageServices());
  DisplaySettingsFrame = MakePage<TDisplaySettingsFrame>(*TabSheet5, program_.PageServices());
  PopupSettingsFrame = MakePage<TPopupSettingsFrame>(*TabSheet6, program_.PageServices());
}

void TMainForm::applyStoredSettings() {
  TSettingsEnvironment env;
  env.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  env.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  env.PixelsPerInch = GetSystemFontSize();
  env.ProgramFolder = ProgramFolder;
  std::error_code ec;
  env.PortableMarkerExists = std::filesystem::exists(ProgramFolder / PortableMarker, ec);
  if (program_.FirstRun && program_.Settings().IsFirstRun())
    FirstStartChooser([&] { env.StartupLanguage = StringToAnsi(program_.FirstRunLanguage()); });
  env.MakeInstallationId = [] { return F_Genuid(); };
  const TAppliedSettings applied = program_.Settings().ApplyMainSettings(env);
  for (TSettingsFrame* page : settingsFrames()) page->ApplyStoredSettings(applied.FirstRun);
  hotKeys_->RegisterStoredHotKeys(applied.HotKeysToRegister);
  program_.SetKeyPressCount(MainSettings.KeyPressCount);
  if (AboutFrame) AboutFrame->ShowKeyPresses();
  selectLanguage(AnsiToString(applied.LanguageToSelect));
  KeyListPage().ShowActionIcons(MainSettings.ShowActionIcons == 1);
  KeyListPage().Changed();
}

// What start-up reads and applies, with the place of the settings kept: the files
// are where they are, whatever the archive's "stg.db" says.
void TMainForm::reloadSettings() {
  TMainSettings& settings = program_.Settings().Records().Main;
  const std::int32_t location = settings.CB_SettingsSave;
  program_.Settings().LoadMainSetingsFromFile();
  settings.CB_SettingsSave = location;
  LoadKeys();
  applyStoredSettings();
}

void TMainForm::selectLanguage(const std::wstring& name) {
  if (ProgramSettingsFrame) ProgramSettingsFrame->ShowLanguage(name);
  // A language whose file is gone leaves the list on no item rather than a wrong one.
  SetLanguage(name);
}
