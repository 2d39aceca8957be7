// The volume action's displays in the program: whether and where the level shows is
// what the displays answer (the user's choices), a full-screen program in front
// keeps the level away, and each show goes to the display the action names.
#include <gtest/gtest.h>

#include "actions/volume/VolumeDisplayForms.h"
#include "displays/tests/QuietDisplays.h"
#include "vcl/ScopeGuards.h"

#include <string>
#include <vector>

using namespace Actions;

namespace {

struct TRecordingDisplays final : TQuietDisplays {
  Displays::TDisplayChoices choices;
  std::vector<std::string> shown;
  Displays::TDisplayChoices Choices() const override { return choices; }
  void ShowVolume(int percent) override { shown.push_back("volume " + std::to_string(percent)); }
  void ShowMute(std::uint8_t state) override { shown.push_back("mute " + std::to_string(state)); }
  void ShowPopupVolume(std::uint8_t kind, std::int32_t percent) override {
    shown.push_back("popup " + std::to_string(kind) + " " + std::to_string(percent));
  }
};

TEST(VolumeDisplayForms, TheLevelShowsAsTheDisplaysAnswerUnlessAFullScreenProgramIsInFront) {
  TRecordingDisplays displays;
  SetOnScreenDisplays(&displays);
  const TOnExit restore([] { SetOnScreenDisplays(nullptr); });
  bool fullScreen = false;
  TVolumeDisplayForms forms([&] { return fullScreen; });
  const struct {
    bool volumeShown, fullScreen, shows;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
  for (const auto& c : cases) {
    displays.choices.VolumeShown = c.volumeShown;
    fullScreen = c.fullScreen;
    EXPECT_EQ(forms.ShowsVolume(), c.shows) << "shown " << c.volumeShown << ", full screen " << c.fullScreen;
  }
  for (const bool asDisplay : {true, false}) {
    displays.choices.VolumeAsDisplay = asDisplay;
    EXPECT_EQ(forms.VolumeAsDisplay(), asDisplay);
  }
}

TEST(VolumeDisplayForms, EachShowGoesToItsDisplay) {
  TRecordingDisplays displays;
  SetOnScreenDisplays(&displays);
  const TOnExit restore([] { SetOnScreenDisplays(nullptr); });
  TVolumeDisplayForms forms(nullptr);
  EXPECT_TRUE(forms.ShowsVolume()) << "no full-screen check: the choice alone";
  forms.ShowVolumeDisplay(35);
  forms.ShowVolumePopup(TVolumeCode::Mute, 0);
  forms.ShowMutePicture(true);
  forms.ShowMutePicture(false);
  EXPECT_EQ(displays.shown, (std::vector<std::string>{"volume 35", "popup 3 0", "mute 1", "mute 0"}));
}

}  // namespace
