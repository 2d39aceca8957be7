// How the program makes the audio-CD type: its page and its executor, with MCI's
// cdaudio device and the drive's own tray requests.
#include "actions/ActionFrame.h"
#include "actions/ActionServices.h"
#include "actions/audiocd/AudioCdAction.h"
#include "actions/audiocd/AudioCdFrame.h"

std::unique_ptr<IActionExecutor> MakeAudioCdExecutor(const TActionServices& services) {
  return std::make_unique<TAudioCdAction>(std::make_shared<TMciCdPlayer>(), std::make_shared<TDeviceCdTray>(),
                                          HoldsAudioCd, services.ResetModifiers);
}

TActionFrame* MakeAudioCdFrame(TComponent* owner) { return CreateFrame<TFrameCD>(owner); }
