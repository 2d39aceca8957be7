// How the program makes the volume type: its page and its executor, with the
// program's mixer and the displays the settings choose.
#include "actions/ActionServices.h"
#include "actions/volume/VolumeAction.h"
#include "actions/volume/VolumeDisplayForms.h"
#include "actions/volume/VolumeFrame.h"
#include "services/AudioMixer.h"

namespace {

class TVolumeAction final : public IActionExecutor {
 public:
  explicit TVolumeAction(const TActionServices& services)
      : ownMixer_(services.Mixer ? nullptr : std::make_unique<TAudioMixer>(nullptr)),
        displays_(services.FullScreen),
        executor_(services.Mixer ? *services.Mixer : *ownMixer_, displays_) {}

  void Execute(int subCode, int held, TActionContext& context) override { executor_.Execute(subCode, held, context); }

 private:
  std::unique_ptr<TAudioMixer> ownMixer_;  // only when the program lends none
  TVolumeDisplayForms displays_;
  TVolumeExecutor executor_;
};

}  // namespace

TActionFrame* MakeVolumeFrame(TComponent* owner) { return CreateFrame<TFrameVol>(owner); }

std::unique_ptr<IActionExecutor> MakeVolumeExecutor(const TActionServices& services) {
  return std::make_unique<TVolumeAction>(services);
}
