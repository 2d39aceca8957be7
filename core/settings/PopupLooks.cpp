#include "core/settings/PopupLooks.h"

#include <algorithm>

Displays::TPopupLook PopupLook(const TSettingsRecords& records) {
  const TMainSettings& main = records.Main;
  const TPopupSettings& popup = records.Popup;
  const TColorSettings& colors = records.Colors;
  Displays::TPopupLook look;
  // A flag is on only at 1, whatever else a file holds.
  look.ShowEvents = main.osdwa == 1;
  look.EventsAsText = main.washowosd == 1;
  look.Opacity = popup.popupopauqe;
  look.Fade = popup.popupfade == 1;
  look.SlideIn = popup.popupanim == 1;
  // Ten ticks to each tenth of a second of the animation time, and never none.
  look.AnimationTicks = std::max<int>(popup.popupanimdelay, 1) * 10;
  look.HoldMs = std::uint32_t(popup.popupdelay) * 100;
  look.Position = popup.PopupPosition;
  look.SlideDirection = popup.PopupSlide;
  look.CaptionColor = colors.popupcolorcaption;
  look.BackColor = colors.popupcolorground;
  look.Gradient = popup.popupgradient == 1;
  look.GradientColor = colors.popupcolorground2;
  look.GradientDirection = popup.popupcolorgroundgradientdirection;
  look.VolumeFromColor = colors.osdclrb;
  look.VolumeToColor = colors.osdclre;
  look.TransparentVolumeBar = popup.popuptranspvolumebar == 1;
  look.VolumeStep = main.osdvolstep;
  look.CaptionFont = records.Fonts[1];
  look.TextFont = records.Fonts[2];
  look.UseSkin = popup.popupuseskin == 1;
  look.SkinName = records.Strings.PopupSkinName.view();
  look.SkinBrightness = popup.tb_skin_brightness;
  look.SkinColor = popup.tb_skin_color;
  return look;
}
