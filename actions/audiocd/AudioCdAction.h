// The executor of the audio-CD family (codes 91-99): play, pause (or resume),
// stop, next and previous track on the binding's drive when it holds an audio
// CD, or the tray opened (closed when it is open).
//
// The audio commands run on the main loop after the key was answered; a device
// that fails is closed and the failure goes to the dispatcher (no notice). The
// tray runs on a worker of its own, one at a time: a press while one runs does
// nothing, and the worker frees the place when it ends, however fast.
//
// A key whose drive is no CD drive (none chosen, as on a computer that has none,
// or one that is gone) is told in the text display (FailureNotices.h); a drive
// holding no audio CD stays quiet, as a data disc does.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/audiocd/AudioCdDevice.h"
#include "actions/FailureNotices.h"

namespace Actions {

class TAudioCdAction final : public IActionExecutor {
 public:
  // holdsAudioCd: whether a drive ("E:") holds an audio CD (the machine's drives
  // unless a test gives its own).
  using TAudioCdGate = std::function<bool(const std::wstring&)>;
  // resetModifiers runs at every press: the key road then takes the modifiers of
  // the chord as released, so a CD key never leaves a Ctrl or Alt held in its state.
  // isCdDrive: whether a drive ("E:") is a CD drive at all (the machine's drives
  // unless a test gives its own); tell: where a key without one is told.
  TAudioCdAction(std::shared_ptr<ICdPlayer> player, std::shared_ptr<ICdTray> tray,
                 TAudioCdGate holdsAudioCd = HoldsAudioCd, std::function<void()> resetModifiers = nullptr,
                 TAudioCdGate isCdDrive = IsCdDrive, TFailureNotices::TTeller tell = nullptr);

  void Execute(int code, int held, TActionContext& context) override;
  // Whether a tray worker runs.
  bool TrayBusy() const { return trayBusy_->load(); }

 private:
  std::shared_ptr<ICdPlayer> player_;
  std::shared_ptr<ICdTray> tray_;
  TAudioCdGate holdsAudioCd_;
  std::function<void()> resetModifiers_;
  TAudioCdGate isCdDrive_;
  TFailureNotices::TTeller tell_;
  std::shared_ptr<std::atomic<bool>> trayBusy_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Actions
