// How the displays look, as the program tells them: each display form takes a
// look value (what to draw with: colours, fonts, opacity, times, places) from the
// program and draws from it alone; none reads the settings records. The program
// makes the values from its settings store and gives them again when the store
// says they changed. A look as declared here is what a fresh install's settings
// make, so a display nobody gave a look draws as a fresh install does.
// Portable: the program's builder (core/settings/DisplayLooks.h) runs natively too.
#pragma once
#include <cstdint>
#include <string>

#include "model/Settings.h"

class TFont;

namespace Displays {

// The frames of the volume display (and of the information display, which takes
// its frame): the settings' list of frame styles.
enum TVolumeDisplayFrame : std::int32_t { vfNormal = 0, vfNone = 1, vfThin = 2 };

// A font slot's font and colour on font; an empty slot leaves the font as it is.
void ApplyFont(TFont* font, const TFontSlot& slot);
// A colour setting: -1 means "not chosen", which leaves the current colour.
inline bool ColorChosen(std::int32_t value) { return value != -1; }

// The time a display stays up after its last call: ShowMs beyond the first second.
inline constexpr std::int32_t DefaultShowMs = 20;
inline constexpr std::uint8_t DefaultOpacity = 200;

struct TTextDisplayLook {
  TFontSlot Font;                    // of the text; an empty slot keeps the form's
  std::int32_t TextColor = NoColor;  // of the text and the bar, over the font's colour
  bool OnBackground = true;          // else the screen shows through around the text
  std::int32_t BackColor = NoColor;  // the background, when it has one
  std::uint8_t Opacity = DefaultOpacity;
  std::int32_t ShowMs = DefaultShowMs;
  int Left = 0;  // where the window goes
  int Top = 0;
  bool KeepInside = true;  // pulled back inside the screen
};

// Where the volume display's client area is, and how large: the user places and
// sizes it, and the program keeps what the user chose.
struct TVolumePlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TVolumeDisplayLook {
  std::uint8_t Opacity = DefaultOpacity;
  std::int32_t FromColor = NoColor;  // the bar's gradient
  std::int32_t ToColor = NoColor;
  int Step = 25;    // segment width
  int Spacing = 1;  // gap between segments
  std::int32_t Frame = vfNormal;
  TVolumePlace Place;
  bool KeepInside = true;
  std::int32_t ShowMs = DefaultShowMs;
};

// The countdown before a power command takes the volume display's opacity, frame
// and time.
struct TInfoDisplayLook {
  std::uint8_t Opacity = DefaultOpacity;
  bool Framed = true;
  std::int32_t ShowMs = DefaultShowMs;
};

struct TMutePictureLook {
  std::uint8_t Opacity = DefaultOpacity;
  std::int32_t ShowMs = DefaultShowMs;
  // The user's own pictures for each state, as the settings keep their paths (the
  // system's code page); empty: the built-in picture.
  std::string PictureOn;
  std::string PictureOff;
};

// What the user chose to be shown and where: the actions ask the displays this
// (IOnScreenDisplays::Choices) before they show anything.
struct TDisplayChoices {
  bool VolumeShown = true;          // a volume key shows the volume
  bool VolumeAsDisplay = false;     // in the volume display, else in the popup
  bool EventsShown = true;          // a player's events (play, pause, another track)
  bool TextInPlaceOfPopup = false;  // notices and events in the text display, else in the popup

  bool operator==(const TDisplayChoices&) const = default;
};

}  // namespace Displays
