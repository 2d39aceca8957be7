// How the program makes the volume type: its page and its executor, with the
// program's mixer, the displays the settings choose, and the text display for a key
// that changed nothing.
#include "actions/ActionServices.h"
#include "actions/volume/VolumeAction.h"
#include "actions/volume/VolumeDisplayForms.h"
#include "actions/volume/VolumeFrame.h"
#include "services/AudioMixer.h"

namespace Actions {

namespace {

class TVolumeAction final : public IActionExecutor {
 public:
  explicit TVolumeAction(const TActionServices& services)
      : ownMixer_(services.Mixer ? nullptr : std::make_unique<TAudioMixer>(nullptr)),
        displays_(services.FullScreen),
        failures_(services.Texts, services.FullScreen),
        executor_(services.Mixer ? *services.Mixer : *ownMixer_, displays_, failures_.Teller()) {}

  void Execute(int subCode, int held, TActionContext& context) override { executor_.Execute(subCode, held, context); }

 private:
  std::unique_ptr<TAudioMixer> ownMixer_;  // only when the program lends none
  TVolumeDisplayForms displays_;
  TFailureNotices failures_;
  TVolumeExecutor executor_;
};

}  // namespace

TActionFrame* MakeVolumeFrame(TComponent* owner) { return CreateFrame<TVolumeFrame>(owner); }

std::unique_ptr<IActionExecutor> MakeVolumeExecutor(const TActionServices& services) {
  return std::make_unique<TVolumeAction>(services);
}

}  // namespace Actions
