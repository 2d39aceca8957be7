// What a media-player binding (codes 31-37) asks for, read from its tagged
// parameters: "MPlayer" the player's name, "NeedExec" and "ShowOSD" ("1" on),
// "Seekval" and "Volchval" the slider values (-6..6, in steps of 5 seconds or per
// cent); and the popup a command shows for the player's track.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "actions/mediaplayer/PlayerCommands.h"

class ITexts;

struct TMediaPlayerParams {
  std::string Player;  // "-nil-" when the binding names none
  bool NeedExec = false;
  bool ShowOsd = false;
  std::optional<int> Seek;    // the slider values as stored; none when absent
  std::optional<int> Volume;  // or not a number
  friend bool operator==(const TMediaPlayerParams&, const TMediaPlayerParams&) = default;
};

// The slider's range and the step of one notch.
inline constexpr int PlayerSliderMin = -6;
inline constexpr int PlayerSliderMax = 6;
inline constexpr int PlayerSliderStep = 5;

TMediaPlayerParams ReadMediaPlayerParams(std::string_view params);
// The signed amount of a command: seconds for Seek, per cent for Volume, the
// stored slider value times 5 (0 when absent); 0 for every other command.
int PlayerAmount(const TMediaPlayerParams& params, TPlayerCommand command);

// The name of the player's program path in the "MediaPlayers" settings.
std::string PlayerPathSetting(std::string_view player);

// The popup after a command: none, the track popup, or the popup with a bar
// (Seek, at the percent of the track played).
struct TPlayerNotice {
  enum class TKind { None, Track, Seek };
  TKind Kind = TKind::None;
  std::wstring Caption, Position, Time, Title;
  std::uint8_t Percent = 0;
  friend bool operator==(const TPlayerNotice&, const TPlayerNotice&) = default;
};
TPlayerNotice MakePlayerNotice(std::wstring_view player, const TPlayerInfo& info, TPlayerCommand command,
                               const ITexts* texts);
