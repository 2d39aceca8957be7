// The popup's look from the settings records: what a new user's records give, a
// flag that is on only at 1, times turned from the stored units into what the
// popup counts, and the two fonts taken from their own slots.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/settings/PopupLooks.h"

namespace {

struct TLookCase {
  const char* what;
  std::function<void(TSettingsRecords&)> change;
  std::function<void(const Displays::TPopupLook&)> check;
};
void PrintTo(const TLookCase& c, std::ostream* os) { *os << c.what; }

const TLookCase kCases[] = {
    {"a new user's records: faded and slid in at the bottom right, see-through, held 1.5 s", [](TSettingsRecords&) {},
     [](const Displays::TPopupLook& look) {
       EXPECT_TRUE(look.ShowEvents);
       EXPECT_FALSE(look.EventsAsText);
       EXPECT_TRUE(look.Fade);
       EXPECT_TRUE(look.SlideIn);
       EXPECT_EQ(look.Opacity, 206);
       EXPECT_EQ(look.HoldMs, 1500u);
       EXPECT_EQ(look.AnimationTicks, 30);
       EXPECT_EQ(look.Position, 6);
       EXPECT_EQ(look.SlideDirection, 1);
       EXPECT_FALSE(look.UseSkin);
     }},
    {"every flag at 1 is on",
     [](TSettingsRecords& r) {
       r.Main.washowosd = 1;
       r.Popup.popupgradient = r.Popup.popuptranspvolumebar = r.Popup.popupuseskin = 1;
     },
     [](const Displays::TPopupLook& look) {
       EXPECT_TRUE(look.EventsAsText);
       EXPECT_TRUE(look.Gradient);
       EXPECT_TRUE(look.TransparentVolumeBar);
       EXPECT_TRUE(look.UseSkin);
     }},
    {"a flag a file holds as 2 is off, as any value but 1",
     [](TSettingsRecords& r) {
       r.Main.osdwa = r.Main.washowosd = 2;
       r.Popup.popupfade = r.Popup.popupanim = r.Popup.popupgradient = 2;
       r.Popup.popuptranspvolumebar = r.Popup.popupuseskin = 2;
     },
     [](const Displays::TPopupLook& look) {
       EXPECT_FALSE(look.ShowEvents);
       EXPECT_FALSE(look.EventsAsText);
       EXPECT_FALSE(look.Fade);
       EXPECT_FALSE(look.SlideIn);
       EXPECT_FALSE(look.Gradient);
       EXPECT_FALSE(look.TransparentVolumeBar);
       EXPECT_FALSE(look.UseSkin);
     }},
    {"no animation time still takes the ticks of a tenth of a second",
     [](TSettingsRecords& r) { r.Popup.popupanimdelay = 0; },
     [](const Displays::TPopupLook& look) { EXPECT_EQ(look.AnimationTicks, 10); }},
    {"the longest times",
     [](TSettingsRecords& r) {
       r.Popup.popupanimdelay = 10;
       r.Popup.popupdelay = 50;
     },
     [](const Displays::TPopupLook& look) {
       EXPECT_EQ(look.AnimationTicks, 100);
       EXPECT_EQ(look.HoldMs, 5000u);
     }},
    {"the user's choices as stored",
     [](TSettingsRecords& r) {
       r.Popup.popupopauqe = 0;
       r.Popup.PopupPosition = 3;
       r.Popup.PopupSlide = 2;
       r.Popup.popupcolorgroundgradientdirection = 5;
       r.Popup.tb_skin_brightness = 0;
       r.Popup.tb_skin_color = 180;
       r.Strings.PopupSkinName = "Glass";
       r.Colors.popupcolorcaption = 0x000000FF;
       r.Colors.popupcolorground = 0x0000FF00;
       r.Colors.popupcolorground2 = 0x00FF0000;
       r.Colors.osdclrb = 0x00112233;
       r.Colors.osdclre = 0x00445566;
       r.Main.osdvolstep = 7;
     },
     [](const Displays::TPopupLook& look) {
       EXPECT_EQ(look.Opacity, 0) << "shows nothing";
       EXPECT_EQ(look.Position, 3);
       EXPECT_EQ(look.SlideDirection, 2);
       EXPECT_EQ(look.GradientDirection, 5);
       EXPECT_EQ(look.SkinBrightness, 0);
       EXPECT_EQ(look.SkinColor, 180);
       EXPECT_EQ(look.SkinName, "Glass");
       EXPECT_EQ(look.CaptionColor, 0x000000FF);
       EXPECT_EQ(look.BackColor, 0x0000FF00);
       EXPECT_EQ(look.GradientColor, 0x00FF0000);
       EXPECT_EQ(look.VolumeFromColor, 0x00112233);
       EXPECT_EQ(look.VolumeToColor, 0x00445566);
       EXPECT_EQ(look.VolumeStep, 7);
     }},
    {"the caption's font from slot 1, the texts' from slot 2, never the text display's",
     [](TSettingsRecords& r) {
       CreateDefaultFonts(r.Fonts);
       r.Fonts[0].Font.SetFace("Courier New");
       r.Fonts[1].Font.SetFace("Arial");
       r.Fonts[1].Color = 0x000000FF;
       r.Fonts[2].Font.SetFace("Tahoma");
       r.Fonts[2].Font.Height = -20;
     },
     [](const Displays::TPopupLook& look) {
       EXPECT_TRUE(look.CaptionFont.Present);
       EXPECT_EQ(look.CaptionFont.Font.Face(), std::string_view("Arial"));
       EXPECT_EQ(look.CaptionFont.Color, 0x000000FF);
       EXPECT_EQ(look.TextFont.Font.Face(), std::string_view("Tahoma"));
       EXPECT_EQ(look.TextFont.Font.Height, -20);
     }},
};

class PopupLooks : public ::testing::TestWithParam<TLookCase> {};

TEST_P(PopupLooks, FromTheRecords) {
  SCOPED_TRACE(GetParam().what);
  TSettingsRecords records;
  GetParam().change(records);
  GetParam().check(PopupLook(records));
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupLooks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TLookCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
