// The displays' looks and choices as the program makes them from the settings:
// a fresh install's settings make what a display draws with before it is given a
// look, the stored bytes and flags are read as the displays always read them, the
// user's mute pictures come from their list, and the volume display's place goes
// back into the records its look is made from.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/settings/DisplayLooks.h"

namespace {

TEST(DisplayLooks, AFreshInstallMakesTheLooksADisplayHasBeforeItIsGivenOne) {
  const TSettingsRecords fresh;
  const Displays::TTextDisplayLook text = TextDisplayLook(fresh), textBefore;
  EXPECT_EQ(text.Font.Present, textBefore.Font.Present);
  EXPECT_EQ(text.TextColor, textBefore.TextColor);
  EXPECT_EQ(text.OnBackground, textBefore.OnBackground);
  EXPECT_EQ(text.BackColor, textBefore.BackColor);
  EXPECT_EQ(text.Opacity, textBefore.Opacity);
  EXPECT_EQ(text.ShowMs, textBefore.ShowMs);
  EXPECT_EQ(text.KeepInside, textBefore.KeepInside);

  const Displays::TVolumeDisplayLook volume = VolumeDisplayLook(fresh), volumeBefore;
  EXPECT_EQ(volume.Opacity, volumeBefore.Opacity);
  EXPECT_EQ(volume.FromColor, volumeBefore.FromColor);
  EXPECT_EQ(volume.ToColor, volumeBefore.ToColor);
  EXPECT_EQ(volume.Step, volumeBefore.Step);
  EXPECT_EQ(volume.Spacing, volumeBefore.Spacing);
  EXPECT_EQ(volume.Frame, volumeBefore.Frame);
  EXPECT_EQ(volume.KeepInside, volumeBefore.KeepInside);
  EXPECT_EQ(volume.ShowMs, volumeBefore.ShowMs);

  const Displays::TInfoDisplayLook info = InfoDisplayLook(fresh), infoBefore;
  EXPECT_EQ(info.Opacity, infoBefore.Opacity);
  EXPECT_EQ(info.Framed, infoBefore.Framed);
  EXPECT_EQ(info.ShowMs, infoBefore.ShowMs);

  const Displays::TMutePictureLook mute = MutePictureLook(fresh, TExtSettings{}), muteBefore;
  EXPECT_EQ(mute.Opacity, muteBefore.Opacity);
  EXPECT_EQ(mute.ShowMs, muteBefore.ShowMs);

  // What a test's recorder answers unless it says otherwise.
  EXPECT_EQ(DisplayChoices(fresh), Displays::TDisplayChoices{});
}

TEST(DisplayLooks, TheOpacitiesAreTheLowByteOfTheirSettings) {
  TSettingsRecords records;
  records.Main.osdtr2 = 0x1B4;
  records.Main.osdtr = 0x180;
  EXPECT_EQ(TextDisplayLook(records).Opacity, 0xB4);
  EXPECT_EQ(VolumeDisplayLook(records).Opacity, 0x80);
  EXPECT_EQ(InfoDisplayLook(records).Opacity, 0x80) << "the volume display's";
  EXPECT_EQ(MutePictureLook(records, {}).Opacity, 0x80) << "the volume display's";
}

struct TFlagCase {
  const char* name;
  std::int32_t TMainSettings::*field;
  std::function<bool(const TSettingsRecords&)> read;
};

// A flag is on at 1 only: any other stored value is off.
TEST(DisplayLooks, AFlagIsOnAtOneOnly) {
  const TFlagCase cases[] = {
      {"text on a background", &TMainSettings::osd2sf, [](auto& r) { return TextDisplayLook(r).OnBackground; }},
      {"text kept inside", &TMainSettings::osdlim, [](auto& r) { return TextDisplayLook(r).KeepInside; }},
      {"volume kept inside", &TMainSettings::osdlim, [](auto& r) { return VolumeDisplayLook(r).KeepInside; }},
      {"volume shown", &TMainSettings::osdshw, [](auto& r) { return DisplayChoices(r).VolumeShown; }},
      {"volume as display", &TMainSettings::volshowosd, [](auto& r) { return DisplayChoices(r).VolumeAsDisplay; }},
      {"events shown", &TMainSettings::osdwa, [](auto& r) { return DisplayChoices(r).EventsShown; }},
      {"text for the popup", &TMainSettings::washowosd, [](auto& r) { return DisplayChoices(r).TextInPlaceOfPopup; }},
  };
  for (const TFlagCase& c : cases) {
    for (const std::int32_t stored : {0, 1, 2, -1}) {
      TSettingsRecords records;
      records.Main.*c.field = stored;
      EXPECT_EQ(c.read(records), stored == 1) << c.name << " stored as " << stored;
    }
  }
}

TEST(DisplayLooks, TheInformationDisplayIsFramedUnlessTheVolumeDisplayHasNoFrame) {
  for (const std::int32_t frame : {Displays::vfNormal, Displays::vfNone, Displays::vfThin}) {
    TSettingsRecords records;
    records.Main.CB_osd_vol_border_style = frame;
    EXPECT_EQ(InfoDisplayLook(records).Framed, frame != Displays::vfNone) << "frame " << frame;
    EXPECT_EQ(VolumeDisplayLook(records).Frame, frame);
  }
}

TEST(DisplayLooks, TheTextDisplayTakesTheFirstFontSlotAndItsOwnColours) {
  TSettingsRecords records;
  CreateDefaultFonts(records.Fonts);
  records.Fonts[1].Font.SetFace("Arial");
  records.Colors.osd2cl = 0x00FFFF;
  records.Colors.osd2fc = 0x203040;
  records.Colors.osdclrb = 0x0000FF;
  const Displays::TTextDisplayLook look = TextDisplayLook(records);
  EXPECT_EQ(look.Font.Font.Face(), "Courier New");
  EXPECT_EQ(look.TextColor, 0x00FFFF);
  EXPECT_EQ(look.BackColor, 0x203040);
  EXPECT_EQ(VolumeDisplayLook(records).FromColor, 0x0000FF);
}

TEST(DisplayLooks, TheUsersMutePicturesComeFromTheMainList) {
  TExtSettings lists;
  EXPECT_EQ(MutePictureLook({}, lists).PictureOn, "") << "none chosen: the built-in pictures";
  StoreIniValue(&lists.MainSettingsEx, "UserPictMuteOn", "C:\\pictures\\on.png");
  StoreIniValue(&lists.WinAmpSettings, "UserPictMuteOff", "C:\\elsewhere.png");
  const Displays::TMutePictureLook look = MutePictureLook({}, lists);
  EXPECT_EQ(look.PictureOn, "C:\\pictures\\on.png");
  EXPECT_EQ(look.PictureOff, "") << "another list's value is not the user's picture";
}

TEST(DisplayLooks, TheVolumeDisplaysPlaceGoesBackIntoItsLook) {
  TSettingsRecords records;
  records.Main.OsdTextLeft = 9;
  StoreVolumePlace(records.Main, {350, 800, 576, 46});
  const Displays::TVolumePlace place = VolumeDisplayLook(records).Place;
  EXPECT_EQ(place.Left, 350);
  EXPECT_EQ(place.Top, 800);
  EXPECT_EQ(place.Width, 576);
  EXPECT_EQ(place.Height, 46);
  EXPECT_EQ(TextDisplayLook(records).Left, 9) << "the text display's place stays";
}

}  // namespace
