#include "actions/volume/VolumeDisplayForms.h"

#include "displays/OnScreenDisplays.h"

namespace Actions {

bool TVolumeDisplayForms::ShowsVolume() {
  return OnScreenDisplays().Choices().VolumeShown && !(fullScreen_ && fullScreen_());
}

bool TVolumeDisplayForms::VolumeAsDisplay() { return OnScreenDisplays().Choices().VolumeAsDisplay; }

void TVolumeDisplayForms::ShowVolumeDisplay(int percent) { OnScreenDisplays().ShowVolume(percent); }

// The popup's volume kinds are the sub-codes: 1 up, 2 down, 3 mute, 4 set.
void TVolumeDisplayForms::ShowVolumePopup(TVolumeCode code, int percent) {
  OnScreenDisplays().ShowPopupVolume(static_cast<std::uint8_t>(code), percent);
}

void TVolumeDisplayForms::ShowMutePicture(bool audible) { OnScreenDisplays().ShowMute(audible ? 1 : 0); }

}  // namespace Actions
