// When the update window comes: on the user's request (the tray's "check for
// updates" and the settings page's button) and by itself once a day from a minute
// after start-up. The automatic check keeps quiet about errors, about a version
// the user chose to skip and, while a full-screen program is in front, about
// anything at all (it tries again half an hour later). Its offer never takes the
// foreground from the program the user works in; a check the user asked for may.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/mainwindow/UpdateForm.h"
#include "model/INamedTimers.h"

class TUpdateCheck {
 public:
  static constexpr int FirstCheckMs = 60000;
  static constexpr int DailyMs = 86400000;
  static constexpr int GameModeRetryMs = 1800000;
  // How long the answer to the user's own check stays on the screen.
  static constexpr int AnswerShownMs = 6000;
  static constexpr const wchar_t* TimerName = L"autochecknewver";

  struct THooks {
    std::function<TUpdateForm::TServices()> Services;  // what each new window is given
    std::function<bool()> IsGameMode;                 // a full-screen program is in front
    std::function<TCustomForm*()> MainWindow;
    // The main window restored, shown and made the foreground window, with its
    // taskbar button (a check the user asked for).
    std::function<void()> BringMainWindowForward;
    // The version the user chose to skip ("" for none).
    std::function<std::string()> SkippedVersion;
  };
  TUpdateCheck(INamedTimers& timers, THooks hooks);
  ~TUpdateCheck();
  TUpdateCheck(const TUpdateCheck&) = delete;
  TUpdateCheck& operator=(const TUpdateCheck&) = delete;

  // Start-up with automatic checks on: the first one a minute later.
  void Arm();
  // The tray's "check for updates": the window only when a new version is offered;
  // otherwise what came of it (up to date, no connection, a failed check) shows as
  // a notice, which takes no focus. The check runs while the program goes on.
  void N17Click();
  // The settings page's button: the window at once, checking by itself.
  void ShowUpdatePage();
  // The named timer's callback: its check runs while the program goes on, and says
  // nothing unless it offers.
  void AutoCheckNewVer();

  bool UpdateCheckBusy() const { return busy_; }
  const std::wstring& DeferredUpdateReply() const { return deferred_; }
  // The automatic offer while it is open (it has no modal loop).
  TUpdateForm* Offer() const { return offer_; }

 private:
  std::unique_ptr<TUpdateForm> makeWindow();
  void rearm(int ms);
  void showModal(TUpdateForm& window);
  // Starts the query of a fresh window; `then` gets the window and the result.
  void check(void (TUpdateCheck::*then)(std::unique_ptr<TUpdateForm>, const std::wstring&));
  void manualChecked(std::unique_ptr<TUpdateForm> window, const std::wstring& result);
  void autoChecked(std::unique_ptr<TUpdateForm> window, const std::wstring& result);

  INamedTimers& timers_;
  THooks hooks_;
  bool busy_ = false;
  std::wstring deferred_;
  std::unique_ptr<TUpdateForm> checking_;  // not shown: its query runs
  TUpdateForm* offer_ = nullptr;  // frees itself when it closes
};
