// How the popup looks and behaves, as the program tells it: what to draw with,
// how it comes and goes, where it rests, and whether it shows an event at all.
// The popup reads nothing else; the program gives it this again whenever the
// settings it comes from change. A popup given no look shows still, opaque and
// plain, with the fonts of its form.
#pragma once
#include <cstdint>
#include <string>

#include "model/Settings.h"

namespace Displays {

struct TPopupLook {
  // Whether events (keys' notices, a track) show at all, and whether the text
  // display shows them in the popup's place. The volume popup is never held back.
  bool ShowEvents = true;
  bool EventsAsText = false;

  int Opacity = 255;  // 0 shows nothing, 255 is opaque
  bool Fade = false;
  bool SlideIn = false;         // from outside the screen
  int AnimationTicks = 10;      // of a fade or a slide; at least one
  std::uint32_t HoldMs = 1500;  // how long it stays once it is up
  int Position = 6;             // 1-6 (PopupPlacement.h); another value leaves it where it is
  int SlideDirection = 1;       // 1 vertical, 2 horizontal

  // Colours: NoColor leaves the form's own.
  std::int32_t CaptionColor = NoColor;
  std::int32_t BackColor = NoColor;
  bool Gradient = false;
  std::int32_t GradientColor = NoColor;  // where the gradient from BackColor ends
  int GradientDirection = 0;             // 0-5; beyond 5 draws as 5
  std::int32_t VolumeFromColor = NoColor;
  std::int32_t VolumeToColor = NoColor;
  bool TransparentVolumeBar = false;
  int VolumeStep = 25;

  TFontSlot CaptionFont;
  TFontSlot TextFont;  // the position, the time and the body

  bool UseSkin = false;
  std::string SkinName;  // the skin's folder under the skins folder, in the ANSI code page
  // As stored: 100 and 90 leave the skin's picture as it is.
  int SkinBrightness = 100;
  int SkinColor = 90;
};

}  // namespace Displays
