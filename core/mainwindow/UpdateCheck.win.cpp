#include "core/mainwindow/UpdateCheck.h"

#include "displays/DimmingOverlay.h"
#include "displays/OnScreenDisplays.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Win.h"

TUpdateCheck::TUpdateCheck(INamedTimers& timers, THooks hooks) : timers_(timers), hooks_(std::move(hooks)) {}

TUpdateCheck::~TUpdateCheck() {
  timers_.Timers_Del(TimerName);
  if (offer_) {
    offer_->OnClosed = nullptr;
    delete offer_;
  }
}

void TUpdateCheck::Arm() { timers_.Timers_Add(TimerName, FirstCheckMs, [this] { AutoCheckNewVer(); }); }

void TUpdateCheck::rearm(int ms) {
  timers_.Timers_Del(TimerName);
  timers_.Timers_Add(TimerName, ms, [this] { AutoCheckNewVer(); });
}

std::unique_ptr<TUpdateForm> TUpdateCheck::makeWindow() {
  std::unique_ptr<TUpdateForm> window(CreateForm<TUpdateForm>(nullptr));
  if (hooks_.Services) window->Use(hooks_.Services());
  return window;
}

void TUpdateCheck::showModal(TUpdateForm& window) {
  TCustomForm* main = hooks_.MainWindow ? hooks_.MainWindow() : nullptr;
  if (!main) {
    window.ShowModal();
    return;
  }
  window.PlaceOver(*main);
  ShowFogged(&window, main, true, clBlack, 50, 200);
}

void TUpdateCheck::check(void (TUpdateCheck::*then)(std::unique_ptr<TUpdateForm>, const std::wstring&)) {
  busy_ = true;
  checking_ = makeWindow();
  // No service to ask: the answer is known without a query.
  if (!checking_->NamesService()) {
    (this->*then)(std::move(checking_), L"error");
    return;
  }
  const bool started = checking_->CheckNewVersion([this, then](const std::wstring& result) {
    // The window's transfer has ended and it is touched no more after this call:
    // the handler may free it.
    (this->*then)(std::move(checking_), result);
  });
  if (!started) {
    checking_.reset();
    busy_ = false;
  }
}

void TUpdateCheck::N17Click() {
  if (busy_) {
    // The automatic offer is already up: the user asked, so it comes to the front.
    if (offer_) SetForegroundWindow(offer_->GetHandle());
    return;
  }
  check(&TUpdateCheck::manualChecked);
}

void TUpdateCheck::manualChecked(std::unique_ptr<TUpdateForm> window, const std::wstring& result) {
  const TOnExit notBusy([this] { busy_ = false; });
  if (result == L"error" || result.empty()) {
    // The user asked and waits for an answer; the program in front keeps the focus.
    // It stays long enough to be read, whatever time the notices of keys are given.
    OnScreenDisplays().ShowInfo(window->CheckResultText(result), L"", false, L"", 0, AnswerShownMs);
    return;
  }
  if (hooks_.BringMainWindowForward) hooks_.BringMainWindowForward();
  showModal(*window);
}

void TUpdateCheck::ShowUpdatePage() {
  if (busy_) return;
  busy_ = true;
  const TOnExit notBusy([this] { busy_ = false; });
  std::unique_ptr<TUpdateForm> window = makeWindow();
  showModal(*window);
}

void TUpdateCheck::AutoCheckNewVer() {
  if (busy_) return;
  if (!deferred_.empty()) {
    busy_ = true;
    autoChecked(makeWindow(), std::exchange(deferred_, L""));
    return;
  }
  check(&TUpdateCheck::autoChecked);
}

void TUpdateCheck::autoChecked(std::unique_ptr<TUpdateForm> window, const std::wstring& result) {
  TOnExit notBusy([this] {
    if (!offer_) busy_ = false;
  });
  const std::string skipped = hooks_.SkippedVersion ? hooks_.SkippedVersion() : std::string();
  if (result == L"error" || result.empty() || StringToAnsi(result) == skipped) {
    rearm(DailyMs);
    return;
  }
  if (hooks_.IsGameMode && hooks_.IsGameMode()) {
    deferred_ = result;
    rearm(GameModeRetryMs);
    return;
  }
  timers_.Timers_Del(TimerName);
  // Shown beside what the user works in, without the activation and on top of the
  // other windows. The main window stays as it is: showing it would bring it to
  // the front (the tray makes a shown main window the foreground window).
  TCustomForm* main = hooks_.MainWindow ? hooks_.MainWindow() : nullptr;
  offer_ = window.release();
  offer_->FreeOnClose = true;
  offer_->OnClosed = [this] {
    offer_ = nullptr;
    busy_ = false;
  };
  if (main && main->GetVisible()) {
    offer_->PlaceOver(*main);
  } else {
    offer_->SetLeft((GetSystemMetrics(SM_CXSCREEN) - offer_->GetWidth()) / 2);
    offer_->SetTop((GetSystemMetrics(SM_CYSCREEN) - offer_->GetHeight()) / 2);
  }
  offer_->HandleNeeded();
  SetWindowPos(offer_->GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(offer_->GetHandle(), SW_SHOWNOACTIVATE);
  offer_->Show();
}
