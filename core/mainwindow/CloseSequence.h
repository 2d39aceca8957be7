// The main window's close, from the first request to the window's going, in one
// place: a close (the close box, Exit, another program's WM_CLOSE) and the end of
// the session (WM_QUERYENDSESSION) are two ways into one sequence, whatever comes
// first and whatever comes while it runs.
//
//   Open --close or end of session--> Waiting (the pastes give the clipboard back)
//   Waiting --pastes ended, a close asked--> Closing, or Telling when the clipboard
//             could not be given back (the close waits while the notice is on the
//             screen, within TellBoundMs)
//   Waiting --pastes ended, only the end of the session--> Open (the session may
//             end; a cancelled log-off leaves a working program)
//   Telling --the notice gone--> Closing --the close comes again--> Closed
//
// A request while the sequence runs joins it and is never dropped: a close during
// the end of the session's wait makes the program end after it, an end of the
// session during a close's wait is answered once the pastes have ended, and the
// profile manager or history page, open or opened meanwhile, no longer turns the
// close into closing the page. Nor does it for the Exit of the tray's menu (the
// user asked for the program's end) or for a close while a paste borrows the
// user's clipboard (the close joins its wait): the page closes as part of the
// close, before the save. While the settings load, a close is refused and
// carried out once they are loaded, unless a first start's chooser is open: the
// start ends there (FirstStartEnded), with nothing saved.
//
// The end of the session is answered within the question (the process may be ended
// as soon as it is): its wait runs the message loop meanwhile (HandleMessagesWhile).
// It is never refused: an open profile manager or history page closes before the
// save, and while the settings load there is nothing of the user's to save yet. Nor
// does it wait for the notice to be read: the clipboard goes with the session, and a
// cancelled log-off leaves the program running, its notice on the screen.
//
// Free of Win32: the window does what each step asks (ICloseSteps).
#pragma once
#include <cstdint>
#include <functional>

class ICloseSteps {
 public:
  virtual ~ICloseSteps() = default;
  virtual bool SettingsLoading() const = 0;
  // The code of the open page (the profile manager and the history page close first).
  virtual int CurrentPage() const = 0;
  virtual void ClosePage() = 0;
  // A paste that borrowed the user's clipboard runs or waits (EndPastes would wait for it).
  virtual bool PastesUnderWay() const = 0;
  // A first start's chooser is open: the start ends there (true); else false.
  virtual bool EndFirstStart() = 0;
  // Before the end: keys already taken run, an import ends, a dialog closes.
  virtual void FinishWork() = 0;
  // The pastes under way stop and give the clipboard back: false when none is under
  // way; else TCloseSequence::PastesEnded comes later, from the message loop.
  virtual bool EndPastes() = 0;
  virtual void Save() = 0;
  // The close request comes again from the message loop (the window then goes).
  virtual void CloseAgain() = 0;
  // While on, NoticeTick comes now and then.
  virtual void WatchNotice(bool on) = 0;
  virtual bool NoticeShowing() const = 0;
  // Runs the message loop, one message at a time, while waiting() holds (or until
  // the program ends).
  virtual void HandleMessagesWhile(const std::function<bool()>& waiting) = 0;
};

class TCloseSequence {
 public:
  enum class TState { Open, AskedWhileLoading, FirstStartEnded, Waiting, Telling, Closing, Closed };
  // The longest the close waits for the notice to go (a problem shows 15 s at most).
  static constexpr std::uint64_t TellBoundMs = 20000;

  explicit TCloseSequence(ICloseSteps& steps) : steps_(steps) {}

  // A close request: whether the window may close now (everything saved).
  bool CloseRequested();
  // The program's Exit: the close requests from now on end the program whatever
  // page is open.
  void ExitAsked() { exitAsked_ = true; }
  // The end of the session asked: whether it may end (what is to be saved saved).
  bool SessionEndQueried();
  // From the message loop, once the pastes EndPastes started have ended; clipboardLost:
  // one could not give the user's clipboard back (and told so).
  void PastesEnded(bool clipboardLost);
  // The notice's watch (WatchNotice).
  void NoticeTick();
  // The settings are loaded: a close refused meanwhile comes again.
  void LoadingEnded();

  TState State() const { return state_; }

 private:
  // Starts the end (a close or the session's); true when nothing is to be waited for.
  bool begin();
  void toClosing();
  // The close goes on: the page that would have taken its place closes, then the save.
  bool close();

  ICloseSteps& steps_;
  TState state_ = TState::Open;
  bool closeAsked_ = false;  // a close is part of the sequence (not only the session's end)
  bool exitAsked_ = false;
  std::uint64_t tellingSince_ = 0;
};
