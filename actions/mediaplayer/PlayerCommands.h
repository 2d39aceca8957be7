// The media players Qorn drives (outside programs), what each of the seven
// media-player commands sends to it, and what it tells of its track. Each player
// has its own public control interface (messages to its window, key strokes, a
// command line, an automation object); the numbers are the players' own. Pure:
// the roads to a player (its window, the synthetic keys, the shell) come in
// through IPlayerLink, so the whole table runs against a recorder too.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class TPlayer {
  JetAudio,
  WindowsMediaPlayer,
  Foobar2000,
  Quintessential,
  KMPlayer,
  BSPlayer,
  Apollo,
  ZoomPlayer,
  LightAlloy,
  ITunes,
  CrystalPlayer,
  AIMP,
  MpcHc,
  Xbmc,
  BzrPlayer,
};

// The commands (the sub-code of codes 31-37).
enum class TPlayerCommand { PlayPause = 1, Pause = 2, Next = 3, Previous = 4, Stop = 5, Seek = 6, Volume = 7 };

// The player of a stored name (exact, case-sensitive); none for any other.
std::optional<TPlayer> PlayerOfName(std::string_view name);
std::string_view PlayerName(TPlayer player);
// The players the settings page lists, in its order ("BZR Player" is only read).
extern const std::array<std::string_view, 14> ListedPlayers;
// Whether the player tells its track (so the page offers the popup).
bool PlayerHasInfo(std::string_view name);
// Which commands the page offers for the player.
bool PlayerCanSeek(std::string_view name);
bool PlayerCanChangeVolume(std::string_view name);

// The player's window as FindWindow looks for it; Class null: none of its own
// (Foobar2000 is a program, XBMC and BZR Player get the foreground window).
struct TPlayerWindow {
  const wchar_t* Class = nullptr;
  const wchar_t* Title = nullptr;
};
TPlayerWindow PlayerWindowOf(TPlayer player);

// The players that copy Winamp's window interface ("Winamp v1.x") are driven
// through the Winamp routines.
class IWinampLink {
 public:
  virtual ~IWinampLink() = default;
  virtual void PlayPause() = 0;
  virtual void Next() = 0;
  virtual void Previous() = 0;
  virtual void Stop() = 0;
  virtual void VolumeUp() = 0;
  virtual void VolumeDown() = 0;
  virtual std::int64_t PositionMs() = 0;
  virtual void Seek(std::int64_t seconds) = 0;
  virtual int Volume() = 0;  // 0..255
  virtual void SetVolume(int volume) = 0;
  virtual int PlayState() = 0;         // 0 stopped, 1 playing, 3 paused
  virtual int PlaylistPosition() = 0;  // from 1
  virtual int PlaylistLength() = 0;
  virtual std::int64_t TrackLengthSeconds() = 0;
};

class IPlayerLink {
 public:
  virtual ~IPlayerLink() = default;
  // A message sent to the player's window; its answer, 0 when there is none.
  virtual std::int64_t Send(unsigned msg, std::uint64_t wParam, std::int64_t lParam) = 0;
  // A message sent to the window in front.
  virtual void SendToForeground(unsigned msg, std::uint64_t wParam, std::int64_t lParam) = 0;
  // A key pressed and released through the synthetic input.
  virtual void PressKey(std::uint16_t vk) = 0;
  // The player's program started with these arguments (Foobar2000).
  virtual void RunProgram(std::wstring_view arguments) = 0;
  virtual IWinampLink& Winamp() = 0;
};

// Runs one command with the signed amount (seconds for Seek, per cent for
// Volume). iTunes runs on its own worker (ITunesPlayer.h) and is not done here.
void RunPlayerCommand(TPlayer player, TPlayerCommand command, int amount, IPlayerLink& link);

// What a player tells of its track.
struct TPlayerInfo {
  std::int32_t Track = 0;  // from 1; 0 unknown
  std::int32_t Count = 0;
  std::int32_t Position = 0;  // seconds
  std::int32_t Length = 0;    // seconds
  std::wstring Title;
  std::int32_t State = -1;  // 0 stopped, 1 playing, 2 paused, -1 unknown
  friend bool operator==(const TPlayerInfo&, const TPlayerInfo&) = default;
};

// The fields a player gives by its queries, through the link (the title is
// read by the caller: each player hands it over its own way).
TPlayerInfo QueryPlayerInfo(TPlayer player, IPlayerLink& link);

// AIMP's remote-information block: lengths (in characters) at 40 album, 44
// artist, 48 date, 52 file name; the UTF-16 texts from 88 in that order. None
// when a length is negative or the file name would end past the block.
inline constexpr std::size_t AimpBlockSize = 2048;
std::optional<std::wstring> AimpFileName(std::span<const std::uint8_t> block);
