#include "core/mainwindow/MainWindow.h"

#include <wtsapi32.h>

#include "actions/power/PowerLink.h"
#include "controls/visual/TFlatColorComboBoxUnit.h"
#include "core/keys/KeyEngine.h"
#include "core/keys/KeyEngineWin.h"
#include "core/language/DialogTexts.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/ActionPages.h"
#include "core/mainwindow/Autorun.h"
#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/GlobalHotKeys.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/mainwindow/TrayUnit.h"
#include "core/mainwindow/UpdateCheck.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsStore.h"
#include "core/utils/myUtils.h"
#include "displays/DimmingOverlay.h"
#include "displays/TextDisplay.h"
#include "vcl/ChmHelpViewer.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Timer.h"

// --- the form

void TMainForm::Publish(TPublisher<TMainForm>& p) {
  p.Message(WM_SYSCOMMAND, &TMainForm::WMSysCommand);
  p.Field(L"VyPageControl1", &TMainForm::VyPageControl1);
  p.Field(L"TabSheet1", &TMainForm::TabSheet1);
  p.Field(L"TabSheet2", &TMainForm::TabSheet2);
  p.Field(L"TabSheet3", &TMainForm::TabSheet3);
  p.Field(L"VyPageControl2", &TMainForm::VyPageControl2);
  p.Field(L"TabSheet4", &TMainForm::TabSheet4);
  p.Field(L"TabSheet5", &TMainForm::TabSheet5);
  p.Field(L"TabSheet6", &TMainForm::TabSheet6);
  p.Field(L"TabSheet9", &TMainForm::TabSheet9);
  p.Field(L"TabSheet7", &TMainForm::TabSheet7);
  p.Handler(L"VyPageControl1Change", &TMainForm::VyPageControl1Change);
  p.Handler(L"VyPageControl2Change", &TMainForm::VyPageControl2Change);
  p.Handler(L"FormCreate", &TMainForm::FormCreate);
  p.Handler(L"FormShow", &TMainForm::FormShow);
  p.Handler(L"FormDestroy", &TMainForm::FormDestroy);
  p.Handler(L"FormCloseQuery", &TMainForm::FormCloseQuery);
  p.Message(WM_RESTOREMAIN, &TMainForm::WMRestoreMain);
  p.Message(WM_PLUGINKEY, &TMainForm::WMPluginKey);
  p.Message(WM_GETKEYCALLBACK, &TMainForm::WMGetKeyCallback);
  p.Message(WM_POWERBROADCAST, &TMainForm::WMPowerBroadcast);
  p.Message(WM_WTSSESSION_CHANGE, &TMainForm::WMWtsSessionChange);
  p.Message(WM_TRAYSTART, &TMainForm::WMTrayStart);
  p.Message(WM_QUERYENDSESSION, &TMainForm::WMQueryEndSession);
}

// What the close sequence asks of the window: the window's own steps and the
// program's (through the page services).
class TMainForm::TCloseSteps final : public ICloseSteps {
 public:
  explicit TCloseSteps(TMainForm& window) : window_(window) {}

  bool SettingsLoading() const override { return ::SettingsLoading != 0; }
  int CurrentPage() const override { return window_.CurrentPage(); }
  void ClosePage() override { window_.freecur(); }
  bool PastesUnderWay() const override { return services().PastesUnderWay && services().PastesUnderWay(); }
  bool EndFirstStart() override { return services().EndFirstStart && services().EndFirstStart(); }
  void FinishWork() override {
    // Keys already taken finish first (their counts among them), so the save holds
    // them: also the ones that passed the hook and wait to be reported.
    window_.closeInputForm();
    // The help's windows close with ours, while the message loop still runs.
    HelpManager().SoftShutDown();
    if (services().FinishPendingKeys) services().FinishPendingKeys();
    // An import under way ends first, and what it brought is in force before the save.
    if (window_.ProgramSettingsFrame) window_.ProgramSettingsFrame->EndImport();
  }
  // A paste that borrowed the user's clipboard gives it back first: a program that
  // holds the clipboard open a while after it took the text would otherwise leave
  // the lent text there for good.
  bool EndPastes() override {
    return services().EndPastes &&
           services().EndPastes([this](bool clipboardLost) { window_.close_->PastesEnded(clipboardLost); });
  }
  void Save() override {
    if (services().SaveBeforeClose) services().SaveBeforeClose();
  }
  // Posted: the close goes on from the message loop, outside whatever told it.
  void CloseAgain() override { PostMessageW(window_.GetHandle(), WM_CLOSE, 0, 0); }
  void WatchNotice(bool on) override {
    if (!noticeWatch_) {
      noticeWatch_ = std::make_unique<TTimer>(nullptr);
      noticeWatch_->SetEnabled(false);
      noticeWatch_->SetInterval(NoticeWatchMs);
      noticeWatch_->OnTimer = [this](TObject*) { window_.close_->NoticeTick(); };
    }
    noticeWatch_->SetEnabled(on);
  }
  // The notice of a clipboard not given back is on its way from the message loop
  // when the pastes tell their end: it shows before the first tick of the watch
  // (a timer's turn comes after every posted message).
  bool NoticeShowing() const override { return OSDtForm && OSDtForm->IsShown(); }
  void HandleMessagesWhile(const std::function<bool()>& waiting) override {
    while (waiting() && !Application->GetTerminated()) Application->HandleMessage();
  }

 private:
  static constexpr unsigned NoticeWatchMs = 100;
  const TPageServices& services() const { return window_.services_; }

  TMainForm& window_;
  std::unique_ptr<TTimer> noticeWatch_;
};

TMainForm::TMainForm(TComponent* AOwner, const TPageServices& services)
    : TForm(AOwner),
      services_(services),
      closeSteps_(std::make_unique<TCloseSteps>(*this)),
      close_(std::make_unique<TCloseSequence>(*closeSteps_)) {}

TMainForm::~TMainForm() { tearDown(); }

// The window and its pages; the program goes on with its start-up once it exists.
void TMainForm::FormCreate(TObject*) {
  MainForm = this;
  // Plug-ins and other instances find the window by class and caption even while
  // it is hidden at start.
  HandleNeeded();
  const HWND window = GetHandle();
  // Every page, the action pages in the keys page's panel above all, is laid out for
  // the designed size: the window grows, never shrinks below it.
  GetConstraints()->SetMinWidth(GetWidth());
  GetConstraints()->SetMinHeight(GetHeight());

  // Session notices (lock, unlock, console connect and disconnect).
  sessionNotifyRegistered_ = WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;

  Application->HelpFile = (*services_.ProgramFolder / L"Help_ru.chm").wstring();
  // F1 opens the keyword of the control under it in the help's index.
  Application->HelpKeywordHandler = [](const std::wstring& keyword) { return HelpManager().ShowKeyword(keyword); };
  InstallChmHelpViewer();
  HelpManager().Handle = window;

  screenDpi_ = GetSystemFontSize();
  inputForm_.reset(CreateForm<TInputForm>(nullptr));
  inputForm_->Language = services_.Language;
  inputForm_->SideAgnostic = [settings = services_.Settings] { return settings->Records().Main.optlrmodif == 1; };
  makePages();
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

void TMainForm::makePages() {
  KeysFrame = CreateFrame<TKeysFrame>(TabSheet1);
  KeysFrame->SetParent(TabSheet1);
  KeysFrame->SetAlign(alClient);
  KeysFrame->Attach(*this);
  KeysFrame->Use(services_);
  ProgramSettingsFrame = MakePage<TProgramSettingsFrame>(*TabSheet4, services_);
  DisplaySettingsFrame = MakePage<TDisplaySettingsFrame>(*TabSheet5, services_);
  PopupSettingsFrame = MakePage<TPopupSettingsFrame>(*TabSheet6, services_);
  PluginsFrame = MakePage<TPluginsFrame>(*TabSheet9, services_);
  IgnoredProgramsFrame = MakePage<TIgnoredProgramsFrame>(*TabSheet7, services_);
  AboutFrame = MakePage<TAboutFrame>(*TabSheet3, services_);
}

std::vector<TSettingsFrame*> TMainForm::settingsFrames() const {
  std::vector<TSettingsFrame*> frames;
  for (TSettingsFrame* frame :
       std::initializer_list<TSettingsFrame*>{ProgramSettingsFrame, DisplaySettingsFrame, PopupSettingsFrame})
    if (frame) frames.push_back(frame);
  return frames;
}

void TMainForm::ShowStoredSettings(const TAppliedSettings& applied, const std::wstring& language) {
  for (TSettingsFrame* page : settingsFrames()) page->ApplyStoredSettings(applied.FirstRun);
  if (AboutFrame) AboutFrame->ShowKeyPresses();
  if (ProgramSettingsFrame) ProgramSettingsFrame->ShowLanguage(language);
  // A language whose file is gone leaves the list on no item rather than a wrong one.
  if (services_.SetLanguage) services_.SetLanguage(language);
  KeyListPage().ShowActionIcons(services_.Settings->Records().Main.ShowActionIcons == 1);
  KeyListPage().Changed();
}

void TMainForm::KeyPressesChanged() {
  // Every key-up changes it: a hidden window is not redrawn for each (a call to
  // the system per key), it takes the text when it shows.
  if (AboutFrame && IsWindowVisible(WindowHandle())) AboutFrame->ShowKeyPresses();
}

void TMainForm::EditListChanged() {
  if (KeysFrame) KeyListPage().EnableSaveButton();
}

void TMainForm::LiveGlobalTableChanged() {
  if (KeysFrame) KeyListPage().RefreshTableIfShown();
}

void TMainForm::PluginsChanged() {
  if (PluginsFrame) PluginsFrame->Refresh();
}

void TMainForm::VyPageControl1Change(TObject*) {
  // The focus goes to the chosen page itself, never to a control the user did not pick.
  if (auto* page = VyPageControl1->GetActivePage(); page && page->CanFocus()) page->SetFocus();
}

void TMainForm::VyPageControl2Change(TObject*) {
  const int page = VyPageControl2->GetActivePageIndex();
  if (page == 2 && PopupSettingsFrame) PopupSettingsFrame->Shown();
  if (page == 3 && TabSheet9->CanFocus()) TabSheet9->SetFocus();
  if (page == 4) IgnoredProgramsFrame->Shown();
}

void TMainForm::OpenGlobalHotKeys() {
  if (!SettingsHKForm || !services_.HotKeys) return;
  SettingsHKForm->Use(*services_.HotKeys, services_.Language);
  SettingsHKForm->PlaceOver(*this);
  ShowFogged(SettingsHKForm, this, true, clBlack, 50, 200);
}

void TMainForm::OpenUpdatePage() {
  if (updatePageBusy_ || !services_.UpdateCheck) return;
  updatePageBusy_ = true;
  const TOnExit notBusy([this] { updatePageBusy_ = false; });
  freecur();
  KeysFrame->CurrentPage = UpdatePageCode;
  services_.UpdateCheck->ShowUpdatePage();
  freecur();
}

void TMainForm::TranslateComponents(const std::wstring& formName) {
  if (!services_.Language) return;
  if (formName == L"Groups" || formName.empty()) {
    if (!KeysFrame) return;
    if (formName.empty()) return Pages().TranslateOpenPage();
    return Pages().TranslateGroupBar();
  }
  TComponent* form = nullptr;
  if (formName == L"MainForm") {
    form = this;
    // The tray's menu keeps the window's keys ("MainForm.N1"...).
    if (services_.Tray) ::TranslateComponents(*services_.Language, *services_.Tray);
  }
  if (formName == L"InputForm") form = inputForm_.get();
  if (formName == L"DonateForm") form = DonateForm;
  if (formName == L"SettingsHKForm") form = SettingsHKForm;
  if (formName == L"UpdateForm") form = UpdateFormShowing;
  if (form) ::TranslateComponents(*services_.Language, *form);
}

void TMainForm::LanguageChanged(const std::wstring& name) {
  if (ProgramSettingsFrame) ProgramSettingsFrame->ShowLanguage(name);  // the list follows
  applyLanguageTexts();
}

// Every window and page that exists, then the texts that show a state (they were
// just given their resting captions).
void TMainForm::applyLanguageTexts() {
  TranslateComponents(L"MainForm");
  std::vector<TFrame*> pages{PluginsFrame, IgnoredProgramsFrame, AboutFrame};
  for (TSettingsFrame* page : settingsFrames()) pages.push_back(page);
  for (TFrame* page : pages)
    if (page) ::TranslateComponents(*services_.Language, *page);
  if (services_.Tray && services_.Tray->Logic()) services_.Tray->Logic()->ShowOnOffState();
  for (TSettingsFrame* page : settingsFrames()) page->ShowStateTexts();
  ApplyDialogTexts(*services_.Language);
  // The colour lists name their colours in the language too (one set for all of them).
  std::vector<std::wstring> colours;
  for (const wchar_t* name : {L"Black", L"Maroon", L"Green", L"Olive", L"Navy", L"Purple", L"Teal", L"Gray", L"Silver",
                              L"Red", L"Lime", L"Yellow", L"Blue", L"Fuchsia", L"Aqua", L"White", L"Other"})
    colours.push_back(services_.Language->GetLngString(std::wstring(L"Str.Color") + name));
  for (TSettingsFrame* page : settingsFrames())
    for (int i = 0; i < page->ComponentCount(); ++i)
      if (auto* list = dynamic_cast<Flat::TFlatColorComboBox*>(page->Components(i))) list->SetColorNames(colours);
  TranslateComponents(L"InputForm");
  TranslateComponents(L"DonateForm");
  TranslateComponents(L"SettingsHKForm");
  TranslateComponents(L"UpdateForm");
  if (KeysFrame) KeysFrame->Translate();
  if (PluginsFrame) PluginsFrame->Refresh();  // "none" or the description, in the language
  for (int i = 0; Screen && i < Screen->GetFormCount(); ++i)
    if (auto* follower = dynamic_cast<ITextsFollower*>(Screen->GetForms(i))) follower->TextsChanged();
  if (AboutFrame) AboutFrame->Fill();  // the translator and the thanks text, in the language
}

// A dialog still open ends with the window, and no key is captured any more.
void TMainForm::closeInputForm() {
  if (inputForm_ && inputForm_->IsModal()) inputForm_->SetModalResult(mrCancel);
  if (services_.Engine) services_.Engine->SetCaptureMode(false);
}

TModalResult TMainForm::ShowInputForm(std::uint8_t mode) {
  inputForm_->Showing(mode, this);
  return ShowFogged(inputForm_.get(), this, true, clBlack, 50, 200);
}

// The pages made inside the window follow its scale.
void TMainForm::ScaleToScreen(TControl& page) {
  if (screenDpi_ != 96) page.ScaleBy(screenDpi_, 96);
}

// The task box of autorun is seen from now on: the scheduler behind it may be
// activated (never at start, while keys wait for this thread).
void TMainForm::FormShow(TObject*) {
  if (AboutFrame) AboutFrame->ShowKeyPresses();
  if (services_.Autorun) services_.Autorun->Activate();
}

// --- closing

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = close_->CloseRequested(); }

void TMainForm::Exit() {
  close_->ExitAsked();
  Close();
}

// The process may be ended as soon as the answer is given: a paste under way gives
// the user's clipboard back before, within its bounds, the window answering meanwhile.
void TMainForm::WMQueryEndSession(TMessage& m) { m.Result = close_->SessionEndQueried() ? 1 : 0; }

void TMainForm::SettingsLoadingEnded() { close_->LoadingEnded(); }

void TMainForm::FormDestroy(TObject*) { tearDown(); }

// The program lets go of the window first (the hook, the plug-ins and what else
// reaches it stop), then the window lets go of the system.
void TMainForm::tearDown() {
  if (tornDown_) return;
  tornDown_ = true;
  closeInputForm();
  // Closed at the close already in a real run; a window freed without one closes them here.
  ShutDownChmHelpViewer();
  HelpManager().Handle = nullptr;
  if (services_.WindowGoes) services_.WindowGoes();
  if (sessionNotifyRegistered_ && WindowHandle()) WTSUnRegisterSessionNotification(WindowHandle());
  sessionNotifyRegistered_ = false;
  if (MainForm == this) MainForm = nullptr;
}

// --- messages

void TMainForm::WMRestoreMain(TMessage& m) {
  m.Result = 0;
  TCoolTrayIcon* tray = services_.Tray ? services_.Tray->tray : nullptr;
  if (tray && !tray->GetIconVisible()) tray->SetIconVisible(true);
  Application->Restore();
  if (services_.Tray && GetWindowState() != wsMinimized) services_.Tray->RestoreWindowSize();
  if (IsIconic(GetHandle())) ShowWindow(GetHandle(), SW_RESTORE);
  if (GetWindowState() == wsMinimized) SetWindowState(wsNormal);
  SetVisible(true);
  // From the tray the taskbar button was hidden too.
  if (tray) tray->ShowApplicationButton();
  SetForegroundWindow(Application->GetHandle());
  SetForegroundWindow(GetHandle());
}

void TMainForm::WMPluginKey(TMessage& m) {
  m.Result = KeyPassed;
  if (m.WParam != PluginKeyEvent || !services_.Engine) return;
  // Any process can post this with any address: only our own readable memory is read.
  const std::optional<std::string> name = ReadPluginKeyName(m.LParam);
  if (!name || name->empty()) return;
  m.Result = services_.Engine->KeyCallback(1, 1, 0, 0, *name);
}

// Start-up waits on other programs (the shell, for the tray icon) and handles the
// messages sent to us meanwhile: a program asking that early hears 0, never a
// callback into an engine that has no hook and no bindings yet.
void TMainForm::WMGetKeyCallback(TMessage& m) {
  m.Result = startedUp_ ? reinterpret_cast<std::intptr_t>(&KeyCallback) : 0;
}

void TMainForm::WMPowerBroadcast(TMessage& m) {
  if (services_.RefusePowerQuery && services_.RefusePowerQuery(m.WParam)) {
    m.Result = BROADCAST_QUERY_DENY;
    return;
  }
  if (services_.Monitor) services_.Monitor->SwitchMonitorOn();
  m.Result = TRUE;
}

void TMainForm::WMWtsSessionChange(TMessage& m) {
  m.Result = 0;
  if (!services_.Plugins || !services_.SessionLocked) return;
  switch (m.WParam) {
    case WTS_SESSION_LOCK:
    case WTS_CONSOLE_DISCONNECT:
      services_.SessionLocked(true);
      if (services_.Monitor) services_.Monitor->SwitchMonitorOn();
      break;
    case WTS_SESSION_UNLOCK:
    case WTS_CONSOLE_CONNECT:
      services_.SessionLocked(false);
      break;
    default: break;
  }
}

void TMainForm::WMTrayStart(TMessage& m) {
  m.Result = 0;
  if (services_.LockDisplayChanged) services_.LockDisplayChanged();
}

void TMainForm::WMSysCommand(TMessage& m) {
  const WPARAM command = m.WParam & 0xFFF0;
  const TMainSettings& settings = services_.Settings->Records().Main;
  TCoolTrayIcon* tray = services_.Tray ? services_.Tray->tray : nullptr;
  // "No tray icon": the icon goes with the window, and the tray's minimising must not
  // bring it back; a second start brings both back.
  const bool noIcon = settings.optnotrayicon == 1;
  if (tray) tray->SetMinimizeShowsIcon(!noIcon);
  if ((command == SC_MINIMIZE || (command == SC_CLOSE && settings.optclose == 1)) && noIcon && tray)
    tray->SetIconVisible(false);
  if (command == SC_CLOSE && settings.optclose == 1) {
    // Close means minimise, which takes the window to the tray: the program keeps
    // working in the background.
    Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    m.Result = 0;
    return;
  }
  TForm::WMSysCommand(m);
}

bool ShowHelpTopic(const std::wstring& topic) { return HelpManager().ShowTopic(topic); }
