#include "actions/audiocd/AudioCdAction.h"

#include "vcl/Thread.h"
#include "vcl/Trace.h"

namespace Actions {

TAudioCdAction::TAudioCdAction(std::shared_ptr<ICdPlayer> player, std::shared_ptr<ICdTray> tray,
                               TAudioCdGate holdsAudioCd, std::function<void()> resetModifiers,
                               TAudioCdGate isCdDrive, TFailureNotices::TTeller tell)
    : player_(std::move(player)),
      tray_(std::move(tray)),
      holdsAudioCd_(std::move(holdsAudioCd)),
      resetModifiers_(std::move(resetModifiers)),
      isCdDrive_(std::move(isCdDrive)),
      tell_(std::move(tell)) {}

void TAudioCdAction::Execute(int code, int, TActionContext& context) {
  if (resetModifiers_) resetModifiers_();
  if (code < static_cast<int>(TCdCode::Play) || code > static_cast<int>(TCdCode::Tray)) return;
  const auto command = static_cast<TCdCode>(code);
  const std::optional<wchar_t> letter = CdDriveLetter(context.Params);
  if (!letter) {
    if (tell_) tell_({L"CdNoDrive", L"No CD drive is set for this key.", {}});
    return;
  }
  const std::wstring drive = CdDriveName(*letter);
  if (isCdDrive_ && !isCdDrive_(drive)) {
    if (tell_) tell_({L"CdDriveMissing", L"The CD drive was not found:", drive});
    return;
  }
  if (command != TCdCode::Tray) {
    if (holdsAudioCd_ && holdsAudioCd_(drive)) player_->Run(drive, command);
    return;
  }
  // The place is taken before the worker exists and freed by the worker itself.
  if (trayBusy_->exchange(true)) return;
  const bool started = StartDetachedWorker([tray = tray_, busy = trayBusy_, l = *letter] {
    try {
      if (tray->DoorOpen(l))
        tray->Load(l);
      else
        tray->Eject(l);
    } catch (...) {
      TraceCurrentException(L"CD tray");
    }
    busy->store(false);
  });
  if (!started) trayBusy_->store(false);
}

}  // namespace Actions
