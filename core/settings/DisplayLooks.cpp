#include "core/settings/DisplayLooks.h"

namespace {
// An opacity setting keeps the window's alpha in its low byte.
std::uint8_t Opacity(std::int32_t setting) { return static_cast<std::uint8_t>(setting & 0xFF); }
bool On(std::int32_t flag) { return flag == 1; }
}  // namespace

Displays::TTextDisplayLook TextDisplayLook(const TSettingsRecords& records) {
  const TMainSettings& main = records.Main;
  Displays::TTextDisplayLook look;
  look.Font = records.Fonts[0];
  look.TextColor = records.Colors.osd2cl;
  look.OnBackground = On(main.osd2sf);
  look.BackColor = records.Colors.osd2fc;
  look.Opacity = Opacity(main.osdtr2);
  look.ShowMs = main.osdsh2;
  look.Left = main.OsdTextLeft;
  look.Top = main.OsdTextTop;
  look.KeepInside = On(main.osdlim);
  return look;
}

Displays::TVolumeDisplayLook VolumeDisplayLook(const TSettingsRecords& records) {
  const TMainSettings& main = records.Main;
  Displays::TVolumeDisplayLook look;
  look.Opacity = Opacity(main.osdtr);
  look.FromColor = records.Colors.osdclrb;
  look.ToColor = records.Colors.osdclre;
  look.Step = main.osdvolstep;
  look.Spacing = main.osdvolspace;
  look.Frame = main.CB_osd_vol_border_style;
  look.Place = {main.OsdVolLeft, main.OsdVolTop, main.OsdVolWidth, main.OsdVolHeight};
  look.KeepInside = On(main.osdlim);
  look.ShowMs = main.osdsh;
  return look;
}

Displays::TInfoDisplayLook InfoDisplayLook(const TSettingsRecords& records) {
  const TMainSettings& main = records.Main;
  Displays::TInfoDisplayLook look;
  look.Opacity = Opacity(main.osdtr);
  look.Framed = main.CB_osd_vol_border_style != Displays::vfNone;
  look.ShowMs = main.osdsh;
  return look;
}

Displays::TMutePictureLook MutePictureLook(const TSettingsRecords& records, const TExtSettings& lists) {
  Displays::TMutePictureLook look;
  look.Opacity = Opacity(records.Main.osdtr);
  look.ShowMs = records.Main.osdsh;
  look.PictureOn = GetIniStg(&lists.MainSettingsEx, "UserPictMuteOn");
  look.PictureOff = GetIniStg(&lists.MainSettingsEx, "UserPictMuteOff");
  return look;
}

Displays::TDisplayChoices DisplayChoices(const TSettingsRecords& records) {
  const TMainSettings& main = records.Main;
  Displays::TDisplayChoices choices;
  choices.VolumeShown = On(main.osdshw);
  choices.VolumeAsDisplay = On(main.volshowosd);
  choices.EventsShown = On(main.osdwa);
  choices.TextInPlaceOfPopup = On(main.washowosd);
  return choices;
}

void StoreVolumePlace(TMainSettings& main, const Displays::TVolumePlace& place) {
  main.OsdVolLeft = place.Left;
  main.OsdVolTop = place.Top;
  main.OsdVolWidth = place.Width;
  main.OsdVolHeight = place.Height;
}
