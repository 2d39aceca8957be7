#include "core/mainwindow/TrayUnit.h"

#include "model/Settings.h"
#include "vcl/FormResources.h"
#include "vcl/ScopeGuards.h"

void TTrayUnit::Publish(TPublisher<TTrayUnit>& p) {
  p.Field(L"tray", &TTrayUnit::tray);
  p.Field(L"TrayMenu", &TTrayUnit::TrayMenu);
  p.Field(L"TrayIconPngImageList", &TTrayUnit::TrayIconPngImageList);
  p.Field(L"TrayMenuPngImageList", &TTrayUnit::TrayMenuPngImageList);
  p.Field(L"Timer_TrayIconChanger", &TTrayUnit::Timer_TrayIconChanger);
  p.Field(L"N10", &TTrayUnit::N10);
  p.Field(L"N11", &TTrayUnit::N11);
  p.Field(L"N17", &TTrayUnit::N17);
  p.Handler(L"trayStartup", &TTrayUnit::trayStartup);
  p.Handler(L"trayDblClick", &TTrayUnit::trayDblClick);
  p.Handler(L"trayMouseMove", &TTrayUnit::trayMouseMove);
  p.Handler(L"TrayMenuPopup", &TTrayUnit::TrayMenuPopup);
  p.Handler(L"N8Click", &TTrayUnit::N8Click);
  p.Handler(L"N11Click", &TTrayUnit::N11Click);
  p.Handler(L"N5Click", &TTrayUnit::N5Click);
  p.Handler(L"N17Click", &TTrayUnit::N17Click);
  p.Handler(L"Timer_TrayIconChangerTimer", &TTrayUnit::Timer_TrayIconChangerTimer);
}

TTrayUnit::TTrayUnit(TComponent* AOwner) : TComponent(AOwner) {}

TTrayUnit::~TTrayUnit() { DetachWindow(); }

std::unique_ptr<TTrayUnit> TTrayUnit::Make(const TMainSettings& settings) {
  auto unit = std::make_unique<TTrayUnit>(nullptr);
  unit->settings_ = &settings;
  ReadComponentRes(FormResourceName(unit.get()), unit.get());
  return unit;
}

void TTrayUnit::AttachWindow(TForm& window, TMainTray::THooks hooks, TWindowHooks windowHooks) {
  window_ = &window;
  windowHooks_ = std::move(windowHooks);
  rememberedWidth_ = window.GetWidth();
  rememberedHeight_ = window.GetHeight();
  tray->HookWindow(&window);
  TMainTray::TParts parts{*tray, *TrayIconPngImageList, *Timer_TrayIconChanger, *N10, *N11, window.GetHandle()};
  logic_ = std::make_unique<TMainTray>(parts, *settings_, std::move(hooks));
}

void TTrayUnit::DetachWindow() {
  logic_.reset();  // its lock icons go with it
  if (tray) tray->HookWindow(nullptr);
  window_ = nullptr;
  windowHooks_ = {};
}

void TTrayUnit::WithoutMenu(const std::function<void()>& step) {
  TPopupMenu* menu = tray->GetPopupMenu();
  tray->SetPopupMenu(nullptr);
  TOnExit reattach([this, menu] { tray->SetPopupMenu(menu); });
  step();
}

void TTrayUnit::RestoreWindowSize() {
  if (window_ && rememberedWidth_ > 0 && rememberedHeight_ > 0)
    window_->SetBounds(window_->GetLeft(), window_->GetTop(), rememberedWidth_, rememberedHeight_);
}

// Runs while the resource is read: the settings are read by then.
void TTrayUnit::trayStartup(TObject*, bool& ShowMainForm) {
  ShowMainForm = settings_->opttray != 1;
  tray->SetIconVisible(settings_->optnotrayicon != 1);
  tray->SetMinimizeShowsIcon(settings_->optnotrayicon != 1);
}

void TTrayUnit::trayDblClick(TObject*) {
  RestoreWindowSize();
  tray->RestoreMainForm();
  tray->ShowApplicationButton();
}

void TTrayUnit::trayMouseMove(TObject*, TShiftState, int, int) {
  if (logic_ && windowHooks_.CountLabel && windowHooks_.Count)
    logic_->RefreshHint(windowHooks_.CountLabel(), windowHooks_.Count());
}

void TTrayUnit::TrayMenuPopup(TObject*) {
  if (logic_) logic_->FillProfileMenu();
}

void TTrayUnit::N8Click(TObject* Sender) {
  trayDblClick(Sender);
  if (windowHooks_.ShowAbout) windowHooks_.ShowAbout();
}

void TTrayUnit::N11Click(TObject*) {
  if (logic_) logic_->OnOff();
}

void TTrayUnit::N5Click(TObject*) {
  if (windowHooks_.Exit) windowHooks_.Exit();
}

void TTrayUnit::N17Click(TObject*) {
  if (windowHooks_.CheckForUpdates) windowHooks_.CheckForUpdates();
}

void TTrayUnit::Timer_TrayIconChangerTimer(TObject*) {
  if (logic_) logic_->ChangerTick();
}
