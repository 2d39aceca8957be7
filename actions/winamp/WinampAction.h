// The executor of the Winamp family (codes 10-20): a key plays, pauses, skips
// (seeks while held), stops, changes the volume, hides or shows, closes or starts
// Winamp, opens its "Jump to file" window, shows the track information, or
// deletes the file it plays (after a confirmation window unless the settings say
// not). Its options are the program's "WinAmp" settings list; the binding's
// parameters ("0000") say nothing.
//
// Everything runs on the main loop: a command for a Winamp that is being started
// waits on a timer for its window (at most WinampStartWaitMs), the notices after a
// posted command (skip, seek) on a short one, and the waits of a delete on timers
// too, so no key waits for Winamp.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionExecutors.h"
#include "actions/ActionServices.h"
#include "actions/FailureNotices.h"
#include "actions/winamp/WinampControl.h"
#include "vcl/Timer.h"

class TDltForm;

namespace Actions {

// The sub-codes the dispatcher passes for codes 10-20 (code - 10).
enum class TWinampCode {
  DeleteTrack = 0,
  PlayPause = 1,
  NextForward = 2,    // held: 5 seconds forward
  PreviousBack = 3,   // held: 5 seconds back
  Stop = 4,
  VolumeUp = 5,
  VolumeDown = 6,
  ShowHide = 7,
  OpenClose = 8,
  JumpToFile = 9,
  TrackInfo = 10,
};

// What a notice tells.
enum class TWinampNotice { PlayPause = 1, Next = 2, Previous = 3, Stop = 4, Seek = 5, Info = 6 };

inline constexpr std::uint64_t WinampStartWaitMs = 5000;
// How long the "Jump to file" window may take to come.
inline constexpr std::uint64_t WinampJumpWaitMs = 2000;
// How long a notice waits for a posted command to reach Winamp.
inline constexpr unsigned WinampNoticeDelayMs = 100;

class TTrackDeletion;

class TWinampAction final : public IActionExecutor {
 public:
  explicit TWinampAction(const TActionServices& services);
  ~TWinampAction() override;

  void Execute(int subCode, int held, TActionContext& context) override;

  TWinampControl& Control() { return control_; }
  // The confirmation window while it is open (one at a time), else null.
  TDltForm* Confirmation() const { return confirmation_; }
  // Whether a command waits for a Winamp being started.
  bool WaitsForStart() const { return !pending_.empty(); }

  // The settings as this action reads them ("loadifneed" empty counts as on).
  std::string Setting(std::string_view name) const;

 private:
  struct TPending {
    TWinampCode code;
    int held;
  };

  void run(TWinampCode code, int held);
  void startAndQueue(TWinampCode code, int held);
  void startWaitTick();
  void deleteTrack();
  void notice(TWinampNotice kind);
  void noticeLater(TWinampNotice kind);
  void showNotice(TWinampNotice kind);
  void showPopupNotice(TWinampNotice kind);
  void showTextNotice(TWinampNotice kind);
  std::wstring stateWord(TWinampNotice kind) const;
  std::wstring text(const char* key, const wchar_t* fallback) const;
  std::wstring infoText();
  bool fullScreen() const { return services_.FullScreen && services_.FullScreen(); }
  void tellNotStarted();

  const TActionServices& services_;
  TWinampControl control_;
  // The "wapath" last handed to control_: a changed one (emptied too) is handed on.
  std::string appliedFolder_;
  std::vector<TPending> pending_;
  std::uint64_t startDeadline_ = 0;
  std::unique_ptr<TTimer> startTimer_;
  std::unique_ptr<TTimer> jumpTimer_;
  std::uint64_t jumpDeadline_ = 0;
  std::unique_ptr<TTimer> noticeTimer_;
  TWinampNotice pendingNotice_ = TWinampNotice::Next;
  std::unique_ptr<TTrackDeletion> deletion_;
  TDltForm* confirmation_ = nullptr;  // owned by the application while open
  TFailureNotices failures_;
};

// Deletes one file the way the action does: Winamp goes on to the next track (or
// stops at the last) so it lets go of the file, then, after a wait each (on a
// timer), the file is deleted (moved to the recycle bin when asked), a failed
// permanent delete is tried once more by DeleteFile, and a file still there is
// reported. A recycle that failed is never followed by a permanent delete.
class TTrackDeletion {
 public:
  using TReport = std::function<void(const std::wstring& file)>;
  TTrackDeletion(TWinampControl& control, std::wstring file, bool recycle, unsigned waitMs, TReport onFailure);
  ~TTrackDeletion();
  bool Done() const { return step_ == 4; }

 private:
  void tick();

  std::wstring file_;
  bool recycle_;
  TReport onFailure_;
  int step_ = 0;
  std::unique_ptr<TTimer> timer_;
};

// Deletes file through the shell: FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI,
// with FOF_ALLOWUNDO when recycling. True when the shell reported success.
bool ShellDeleteFile(const std::wstring& file, bool recycle);

}  // namespace Actions
