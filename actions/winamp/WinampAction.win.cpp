#include "actions/winamp/WinampAction.h"

#include <shellapi.h>

#include "actions/DltForm.h"
#include "controls/visual/HTMLText.h"
#include "core/utils/myUtils.h"
#include "displays/OnScreenDisplays.h"
#include "model/ExtSettings.h"
#include "model/Texts.h"
#include "vcl/Clock.h"
#include "vcl/Dialogs.h"
#include "vcl/System.h"
#include "vcl/Trace.h"

namespace Actions {

namespace {

// The settings lists keep their values in the system's code page; the language keys are ASCII.
std::wstring Widen(const std::string& ansi) { return AnsiToString(ansi); }

bool FileThere(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

constexpr unsigned kStartPollMs = 50;
constexpr unsigned kDeleteWaitMs = 150;

}  // namespace

bool ShellDeleteFile(const std::wstring& file, bool recycle) {
  std::wstring from = file;
  from.push_back(L'\0');  // the list ends with two NULs
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = static_cast<FILEOP_FLAGS>(FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | (recycle ? FOF_ALLOWUNDO : 0));
  return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

// --- the deletion

TTrackDeletion::TTrackDeletion(TWinampControl& control, std::wstring file, bool recycle, unsigned waitMs,
                               TReport onFailure)
    : file_(std::move(file)), recycle_(recycle), onFailure_(std::move(onFailure)) {
  // Winamp holds the file it plays: it moves on first.
  if (control.PlaylistPosition() < control.PlaylistLength())
    control.Command(TWinampCommand::Next);
  else
    control.Command(TWinampCommand::Stop);
  if (file_.empty() || !FileThere(file_)) {
    step_ = 4;
    return;
  }
  step_ = 1;
  timer_ = std::make_unique<TTimer>(nullptr);
  timer_->SetInterval(waitMs);
  timer_->OnTimer = [this](TObject*) { tick(); };
  timer_->SetEnabled(true);
}

TTrackDeletion::~TTrackDeletion() = default;

void TTrackDeletion::tick() {
  switch (step_) {
    case 1:
      ShellDeleteFile(file_, recycle_);
      step_ = 2;
      return;
    case 2:
      // Recycling asked for: a file the shell could not move stays where it is.
      if (FileThere(file_) && !recycle_) {
        DeleteFileW(file_.c_str());
        step_ = 3;
        return;
      }
      break;
    default:
      break;
  }
  timer_->SetEnabled(false);
  step_ = 4;
  if (FileThere(file_) && onFailure_) onFailure_(file_);
}

// --- the action

TWinampAction::TWinampAction(const TActionServices& services)
    : services_(services), failures_(services.Texts, services.FullScreen) {
  startTimer_ = std::make_unique<TTimer>(nullptr);
  startTimer_->SetEnabled(false);
  startTimer_->SetInterval(kStartPollMs);
  startTimer_->OnTimer = [this](TObject*) { startWaitTick(); };
  jumpTimer_ = std::make_unique<TTimer>(nullptr);
  jumpTimer_->SetEnabled(false);
  jumpTimer_->SetInterval(kStartPollMs);
  jumpTimer_->OnTimer = [this](TObject*) {
    HWND jump = FindWindowW(nullptr, WinampJumpWindowTitle);
    if (!jump && ClockNowMs() < jumpDeadline_) return;
    jumpTimer_->SetEnabled(false);
    if (jump) ForceForegroundWindow(jump);
  };
  noticeTimer_ = std::make_unique<TTimer>(nullptr);
  noticeTimer_->SetEnabled(false);
  noticeTimer_->SetInterval(WinampNoticeDelayMs);
  noticeTimer_->OnTimer = [this](TObject*) {
    noticeTimer_->SetEnabled(false);
    showNotice(pendingNotice_);
  };
}

TWinampAction::~TWinampAction() {
  if (confirmation_) {
    confirmation_->OnDone = nullptr;
    delete confirmation_;
  }
}

std::string TWinampAction::Setting(std::string_view name) const {
  return services_.Settings ? GetIniStg(&services_.Settings->WinAmpSettings, name) : std::string();
}

std::wstring TWinampAction::text(const char* key, const wchar_t* fallback) const {
  const std::wstring wkey = Widen(key);
  return services_.Texts ? services_.Texts->GetLngString(wkey, fallback) : std::wstring(fallback);
}

void TWinampAction::Execute(int subCode, int held, TActionContext& context) {
  (void)context;
  if (subCode < 0 || subCode > static_cast<int>(TWinampCode::TrackInfo)) return;
  const auto code = static_cast<TWinampCode>(subCode);
  // The page writes the setting as the user types; an emptied folder means "find it
  // again", which the control does once, not at every press.
  if (std::string path = Setting("wapath"); path != appliedFolder_) {
    control_.SetFolder(Widen(path));
    appliedFolder_ = std::move(path);
  }
  const std::string load = Setting("loadifneed");
  if ((load.empty() || load == "1") && code != TWinampCode::OpenClose && !control_.HasWindow()) {
    startAndQueue(code, held);
    return;
  }
  run(code, held);
}

void TWinampAction::startAndQueue(TWinampCode code, int held) {
  // A command for the Winamp being started waits with the ones before it.
  if (pending_.empty()) {
    if (!control_.Start(Setting("loadminimized") == "1")) {
      tellNotStarted();
      return;
    }
    startDeadline_ = ClockNowMs() + WinampStartWaitMs;
    startTimer_->SetEnabled(true);
  }
  if (pending_.size() < 16) pending_.push_back({code, held});
}

void TWinampAction::startWaitTick() {
  if (!control_.HasWindow()) {
    if (ClockNowMs() < startDeadline_) return;
    Trace(L"Winamp: no window came within 5 s of its start; the commands for it are dropped");
    startTimer_->SetEnabled(false);
    pending_.clear();
    tellNotStarted();
    return;
  }
  startTimer_->SetEnabled(false);
  auto pending = std::move(pending_);
  pending_.clear();
  for (const TPending& p : pending) run(p.code, p.held);
}

void TWinampAction::tellNotStarted() {
  failures_.Teller()({L"WinampNotStarted", L"Winamp is not running, and it could not be started.", {}});
}

void TWinampAction::run(TWinampCode code, int held) {
  // Without Winamp's window every command would go nowhere, and no notice of its own
  // could show; starting it is the one command that needs none.
  if (code != TWinampCode::OpenClose && !control_.HasWindow()) {
    failures_.Teller()({L"WinampNotRunning", L"Winamp is not running.", {}});
    return;
  }
  const bool showEvents = OnScreenDisplays().Choices().EventsShown;
  switch (code) {
    case TWinampCode::DeleteTrack:
      deleteTrack();
      break;
    case TWinampCode::PlayPause:
      control_.PlayPause();
      if (showEvents) notice(TWinampNotice::PlayPause);
      break;
    case TWinampCode::NextForward:
    case TWinampCode::PreviousBack: {
      const bool next = code == TWinampCode::NextForward;
      if (held == 1)
        control_.Command(next ? TWinampCommand::Forward5s : TWinampCommand::Back5s);
      else
        control_.Command(next ? TWinampCommand::Next : TWinampCommand::Previous);
      if (showEvents)
        noticeLater(held == 1 ? TWinampNotice::Seek : next ? TWinampNotice::Next : TWinampNotice::Previous);
      break;
    }
    case TWinampCode::Stop:
      control_.Command(TWinampCommand::Stop);
      if (showEvents) notice(TWinampNotice::Stop);
      break;
    case TWinampCode::VolumeUp: control_.Command(TWinampCommand::VolumeUp); break;
    case TWinampCode::VolumeDown: control_.Command(TWinampCommand::VolumeDown); break;
    case TWinampCode::ShowHide: control_.ShowHide(); break;
    case TWinampCode::OpenClose:
      if (control_.HasWindow())
        control_.Command(TWinampCommand::Close);
      else if (!control_.Start(Setting("loadminimized") == "1"))
        tellNotStarted();
      break;
    case TWinampCode::JumpToFile: {
      control_.Command(TWinampCommand::JumpToFile);
      // The window comes once Winamp has taken the posted command: it is looked for
      // on a timer, and brought in front, since it belongs to another program.
      jumpDeadline_ = ClockNowMs() + WinampJumpWaitMs;
      jumpTimer_->SetEnabled(true);
      break;
    }
    case TWinampCode::TrackInfo:
      notice(TWinampNotice::Info);
      break;
  }
}

void TWinampAction::deleteTrack() {
  const std::wstring file = control_.CurrentTrackFile();
  // No Winamp, or no track: there is nothing to ask about.
  if (file.empty()) {
    Trace(L"Winamp: no current track, so nothing to delete");
    return;
  }
  auto report = [this](const std::wstring&) {
    const std::wstring msg = services_.Texts ? services_.Texts->GetLngMessage(L"WADeleteError") : std::wstring();
    ShowMessage(msg.empty() ? L"The file could not be deleted." : msg);
  };
  if (Setting("delwoconfirm") != "1") {
    if (confirmation_) return;  // one confirmation at a time
    confirmation_ = CreateForm<TDltForm>(nullptr);
    confirmation_->OnDone = [this, report](bool ok, const std::wstring& shown, bool recycle) {
      confirmation_ = nullptr;
      if (ok) deletion_ = std::make_unique<TTrackDeletion>(control_, shown, recycle, 250, report);
    };
    const std::wstring question = services_.Texts ? services_.Texts->GetLngMessage(L"WADelete") : std::wstring();
    confirmation_->Showing(file, question.empty() ? L"Delete the file of the current track?" : question, services_.Texts);
    return;
  }
  deletion_ = std::make_unique<TTrackDeletion>(control_, file, false, kDeleteWaitMs, report);
}

// --- notices

void TWinampAction::notice(TWinampNotice kind) { showNotice(kind); }

void TWinampAction::noticeLater(TWinampNotice kind) {
  // One notice at a time: the repeats of a held key while one waits change nothing.
  if (noticeTimer_->GetEnabled()) return;
  pendingNotice_ = kind;
  noticeTimer_->SetEnabled(true);
}

void TWinampAction::showNotice(TWinampNotice kind) {
  if (OnScreenDisplays().Choices().TextInPlaceOfPopup)
    showTextNotice(kind);
  else
    showPopupNotice(kind);
}

std::wstring TWinampAction::stateWord(TWinampNotice kind) const {
  switch (kind) {
    case TWinampNotice::PlayPause:
    case TWinampNotice::Stop:
      switch (control_.PlayState()) {
        case 0: return text("mediaplayer.stop", L"Stop");
        case 1: return text("mediaplayer.play", L"Play");
        case 3: return text("mediaplayer.pause", L"Pause");
        default: return {};
      }
    case TWinampNotice::Next: return text("mediaplayer.next", L"Next track");
    case TWinampNotice::Previous: return text("mediaplayer.prev", L"Previous track");
    case TWinampNotice::Info: return text("mediaplayer.info", L"Track information");
    case TWinampNotice::Seek: return {};
  }
  return {};
}

std::wstring TWinampAction::infoText() {
  const bool russian = services_.Texts && services_.Texts->IsRusLang();
  const std::wstring noTag = NoTagTemplateFor(Widen(Setting("wanotaginfo")), russian);
  const std::wstring tagged = TagTemplateFor(Widen(Setting("wainfo")), russian);
  const TTrackTags tags = control_.CurrentTags();
  return TrackInfoText(tags, control_.CurrentTrackTitle(), tagged, noTag);
}

void TWinampAction::showPopupNotice(TWinampNotice kind) {
  const int length = control_.PlaylistLength();
  if (length < 1 || fullScreen()) return;
  const std::wstring playlist = std::to_wstring(control_.PlaylistPosition()) + L"/" + std::to_wstring(length);
  const long long positionMs = control_.TrackPositionMs(), lengthS = control_.TrackLengthSeconds();
  const std::wstring time = PopupTimeText(positionMs, lengthS);
  if (kind == TWinampNotice::Seek) {
    OnScreenDisplays().ShowPopupTrack(L"WinAmp " + text("mediaplayer.seek", L"Seek"), playlist, time,
                                      Flat::EscapeHTMLText(control_.CurrentTrackText()),
                                      static_cast<std::uint8_t>(SeekPercent(positionMs, lengthS)));
    return;
  }
  OnScreenDisplays().ShowPopup(L"WinAmp " + stateWord(kind), playlist, time, infoText(), 0, 0);
}

void TWinampAction::showTextNotice(TWinampNotice kind) {
  if (kind == TWinampNotice::Info || !control_.HasWindow() || control_.Version() == 0) return;
  if (control_.PlaylistLength() < 1) {
    if (!fullScreen()) OnScreenDisplays().ShowText(3, text("winamp.emptypl", L"The playlist is empty"));
    return;
  }
  if (fullScreen()) return;
  const long long positionMs = control_.TrackPositionMs(), lengthS = control_.TrackLengthSeconds();
  const std::wstring track = control_.CurrentTrackText();
  if (kind == TWinampNotice::Seek) {
    const long long seconds = (positionMs + 500) / 1000;
    std::wstring line = MinutesSeconds(seconds) + L"/" + MinutesSeconds(lengthS) + L" " + track;
    OnScreenDisplays().ShowText(4, line, SeekPercent(positionMs, lengthS));
    return;
  }
  std::wstring line = L"WinAmp " + stateWord(kind) + L"     " + std::to_wstring(control_.PlaylistPosition()) + L"/" +
                      std::to_wstring(control_.PlaylistLength());
  line += L"     [" + SecondsToTimeStr(positionMs / 1000, false) + L"/" + SecondsToTimeStr(lengthS, false) + L"]";
  if (!track.empty()) line += L"\r" + track;
  OnScreenDisplays().ShowText(3, line);
}

}  // namespace Actions
