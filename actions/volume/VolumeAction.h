// The executor of the volume family (codes 21-24): raises, lowers, mutes or sets
// the volume of one mixer line for a key, and shows the result as the settings
// say: the volume display, the volume popup or the mute picture. What it shows is
// what the system reports after the change; a key that changed nothing (no such
// device or line, a line without the control the key works, or a device that
// refused) is told as a failure (FailureNotices.h).
//
// It works from the binding's parameters alone, whether or not a settings page
// exists, on the mixer and the displays it is given.
#pragma once
#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"
#include "actions/volume/VolumeCommand.h"
#include "services/VolumeMixer.h"

namespace Actions {

// Where the volume action shows what it did.
class IVolumeDisplays {
 public:
  virtual ~IVolumeDisplays() = default;
  // The option "show the volume level" is on, and no full-screen program in
  // front keeps the displays away.
  virtual bool ShowsVolume() = 0;
  // The option: the level as the volume display (true) or as the popup.
  virtual bool VolumeAsDisplay() = 0;
  virtual void ShowVolumeDisplay(int percent) = 0;
  virtual void ShowVolumePopup(TVolumeCode code, int percent) = 0;
  // audible: the line plays now (the "sound on" picture), else it is muted.
  virtual void ShowMutePicture(bool audible) = 0;
};

class TVolumeExecutor : public IActionExecutor {
 public:
  // tell: where a key that changed nothing is told.
  TVolumeExecutor(IVolumeMixer& mixer, IVolumeDisplays& displays, TFailureNotices::TTeller tell = nullptr)
      : mixer_(mixer), displays_(displays), tell_(std::move(tell)) {}

  // subCode = code - 20 (TVolumeCode).
  void Execute(int subCode, int held, TActionContext& context) override;

  // Set while a volume change runs; a press that comes in meanwhile (from a
  // message pumped inside a display) changes nothing.
  bool Running() const { return running_; }

 private:
  // False when the line was left as it was.
  bool change(TVolumeCode code, const TVolumeParams& p, const TLineVolume& before);
  void tell(const TFailure& failure);

  IVolumeMixer& mixer_;
  IVolumeDisplays& displays_;
  TFailureNotices::TTeller tell_;
  bool running_ = false;
};

}  // namespace Actions
