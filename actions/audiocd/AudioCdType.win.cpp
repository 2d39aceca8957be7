// How the program makes the audio-CD type: its page and its executor, with MCI's
// cdaudio device and the drive's own tray requests.
#include "actions/ActionFrame.h"
#include "actions/ActionServices.h"
#include "actions/audiocd/AudioCdAction.h"
#include "actions/audiocd/AudioCdFrame.h"

namespace Actions {

namespace {

// The executor with the notices that tell a key without a CD drive.
class TAudioCdType final : public IActionExecutor {
 public:
  explicit TAudioCdType(const TActionServices& services)
      : failures_(services.Texts, services.FullScreen),
        action_(std::make_shared<TMciCdPlayer>(), std::make_shared<TDeviceCdTray>(), HoldsAudioCd,
                services.ResetModifiers, IsCdDrive, failures_.Teller()) {}
  void Execute(int code, int held, TActionContext& context) override { action_.Execute(code, held, context); }

 private:
  TFailureNotices failures_;
  TAudioCdAction action_;
};

}  // namespace

std::unique_ptr<IActionExecutor> MakeAudioCdExecutor(const TActionServices& services) {
  return std::make_unique<TAudioCdType>(services);
}

TActionFrame* MakeAudioCdFrame(TComponent* owner) { return CreateFrame<TAudioCdFrame>(owner); }

}  // namespace Actions
