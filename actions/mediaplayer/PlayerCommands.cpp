#include "actions/mediaplayer/PlayerCommands.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/SysUtils.h"

namespace {

constexpr unsigned WmKeyDown = 0x100;
constexpr unsigned WmKeyUp = 0x101;
constexpr unsigned WmCommand = 0x111;
constexpr unsigned WmAppCommand = 0x319;
constexpr unsigned WmUser = 0x400;

constexpr unsigned JetCommandMsg = 0x82E5;
constexpr unsigned JetQueryMsg = 0x82E4;
constexpr unsigned BsMsg = WmUser + 2;
constexpr unsigned ApolloMsg = WmUser + 3;
constexpr unsigned ZoomCommandMsg = 0x8031;
constexpr unsigned ZoomQueryMsg = 0x8032;
constexpr unsigned LightAlloyMsg = 0x89C8;
constexpr unsigned AimpMsg = WmUser + 117;

struct TNamed {
  TPlayer player;
  std::string_view name;
};
constexpr std::array<TNamed, 15> Names{{
    {TPlayer::AIMP, "AIMP"},
    {TPlayer::KMPlayer, "KMPlayer"},
    {TPlayer::JetAudio, "JetAudio"},
    {TPlayer::WindowsMediaPlayer, "Windows Media Player"},
    {TPlayer::Foobar2000, "Foobar2000"},
    {TPlayer::ITunes, "iTunes"},
    {TPlayer::BSPlayer, "BSPlayer"},
    {TPlayer::Apollo, "Apollo"},
    {TPlayer::ZoomPlayer, "Zoom Player"},
    {TPlayer::LightAlloy, "Light Alloy"},
    {TPlayer::CrystalPlayer, "Crystal Player"},
    {TPlayer::Quintessential, "Quintessential"},
    {TPlayer::MpcHc, "Media Player Classic HC"},
    {TPlayer::Xbmc, "XBMC"},
    {TPlayer::BzrPlayer, "BZR Player"},
}};

// Halves to even, as the players' step counts always were.
int RoundCount(double value) { return static_cast<int>(Round(value)); }

std::uint64_t MakeLong(std::int64_t low, std::int64_t high) {
  return (static_cast<std::uint64_t>(low) & 0xFFFF) | ((static_cast<std::uint64_t>(high) & 0xFFFF) << 16);
}

void Repeat(int times, const auto& step) {
  for (int i = 0; i < times; ++i) step();
}

// Per player: the five plain commands' codes (play/pause, pause, next, previous, stop).
using TCodes = std::array<std::int64_t, 5>;
std::int64_t CodeOf(const TCodes& codes, TPlayerCommand command) {
  return codes[static_cast<int>(command) - 1];
}

void JetAudio(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto cmd = [&](std::uint64_t c) { link.Send(JetCommandMsg, 0, static_cast<std::int64_t>(c)); };
  const auto query = [&](std::int64_t q) { return link.Send(JetQueryMsg, 0, q); };
  if (command == TPlayerCommand::Seek) {
    const std::int64_t p = RoundCount(query(9) / 1000.0);
    // Past the start the position would wrap to the end of the 16-bit word.
    cmd(MakeLong(5192, std::max<std::int64_t>(0, p + a)));
  } else if (command == TPlayerCommand::Volume) {
    const std::int64_t v = query(127);
    if (a > 0) cmd(MakeLong(5180, v + a));
    if (a < 0) cmd(MakeLong(5180, std::max<std::int64_t>(0, v - std::abs(a))));
  } else {
    cmd(static_cast<std::uint64_t>(CodeOf({5104, 5104, 5108, 5107, 5102}, command)));
  }
}

void WinampLike(TPlayer player, TPlayerCommand command, int a, IWinampLink& w) {
  switch (command) {
    case TPlayerCommand::PlayPause:
    case TPlayerCommand::Pause: w.PlayPause(); break;
    case TPlayerCommand::Next: w.Next(); break;
    case TPlayerCommand::Previous: w.Previous(); break;
    case TPlayerCommand::Stop: w.Stop(); break;
    case TPlayerCommand::Seek: w.Seek(std::max<std::int64_t>(0, a + w.PositionMs() / 1000)); break;
    case TPlayerCommand::Volume:
      if (player == TPlayer::KMPlayer) {
        Repeat(RoundCount(std::abs(a) / 5.0), [&] { a > 0 ? w.VolumeUp() : w.VolumeDown(); });
      } else {
        const int v = w.Volume();
        const int d = RoundCount(a * 255 / 100.0);
        if (a > 0) w.SetVolume(std::min(255, v + d));
        if (a < 0) w.SetVolume(std::max(0, v + d));
      }
      break;
  }
}

void BSPlayer(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto send = [&](std::uint64_t c, std::int64_t value = 0) { return link.Send(BsMsg, c, value); };
  switch (command) {
    case TPlayerCommand::PlayPause: {
      const std::int64_t status = send(0x10102);
      if (status == 0 || status == 1) send(20);
      if (status == 2) send(21);
      break;
    }
    case TPlayerCommand::Seek: {
      const std::int64_t p = send(0x10101) / 1000, l = send(0x10100) / 1000;
      if (a > 0) send(0x10103, std::min(l, p + a) * 1000);
      if (a < 0) send(0x10103, std::max<std::int64_t>(0, p - std::abs(a)) * 1000);
      break;
    }
    case TPlayerCommand::Volume: send(0x10104, send(0x10105) + a / 4); break;
    default: send(static_cast<std::uint64_t>(CodeOf({0, 21, 28, 25, 22}, command)));
  }
}

void Apollo(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto send = [&](std::uint64_t c, std::int64_t value = 0) { return link.Send(ApolloMsg, c, value); };
  switch (command) {
    case TPlayerCommand::PlayPause: {
      const std::int64_t status = send(1);
      if (status == 0) send(12);
      if (status == 1 || status == 2) send(13);
      break;
    }
    case TPlayerCommand::Seek: send(18, std::max<std::int64_t>(0, send(19) + std::int64_t{a} * 1000)); break;
    case TPlayerCommand::Volume: {
      const std::int64_t v = send(21);
      if (a > 0) send(20, std::min<std::int64_t>(0xFFFF, v + std::int64_t{a} * 655));
      if (a < 0) send(20, std::max<std::int64_t>(0, v - std::int64_t{std::abs(a)} * 655));
      break;
    }
    default: send(static_cast<std::uint64_t>(CodeOf({0, 13, 14, 10, 11}, command)));
  }
}

void ZoomPlayer(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto cmd = [&](std::uint64_t c) { link.Send(ZoomCommandMsg, c, 0); };
  if (command == TPlayerCommand::Seek) {
    const std::int64_t s = std::max<std::int64_t>(0, a + link.Send(ZoomQueryMsg, 0, 0x1020) / 1000);
    link.Send(ZoomQueryMsg, static_cast<std::uint64_t>(s), 0x5000);
  } else if (command == TPlayerCommand::Volume) {
    Repeat(std::abs(a) / 3, [&] { cmd(a > 0 ? 23 : 24); });
  } else {
    cmd(static_cast<std::uint64_t>(CodeOf({0, 1, 6, 7, 2}, command)));
  }
}

void LightAlloy(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto cmd = [&](std::uint64_t c) { link.Send(LightAlloyMsg, c, 0); };
  if (command == TPlayerCommand::Seek)
    Repeat(RoundCount(std::abs(a) / 10.0), [&] { cmd(a > 0 ? 152 : 153); });
  else if (command == TPlayerCommand::Volume)
    Repeat(RoundCount(std::abs(a) / 5.0), [&] { cmd(a > 0 ? 401 : 402); });
  else
    cmd(static_cast<std::uint64_t>(CodeOf({102, 102, 250, 251, 102}, command)));
}

void CrystalPlayer(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto key = [&](std::uint64_t vk) {
    link.Send(WmKeyDown, vk, 0);
    link.Send(WmKeyUp, vk, 0);
  };
  switch (command) {
    case TPlayerCommand::PlayPause:
    case TPlayerCommand::Pause: key(32); break;
    // The media keys go to the whole system, pressed and released: a key left
    // down would stay held for every program.
    case TPlayerCommand::Next: link.PressKey(176); break;
    case TPlayerCommand::Previous: link.PressKey(177); break;
    case TPlayerCommand::Stop: key(27); break;
    case TPlayerCommand::Seek:
      if (a != 0) key(a > 0 ? 39 : 37);
      break;
    case TPlayerCommand::Volume:
      if (a != 0) key(a > 0 ? 38 : 40);
      break;
  }
}

void AIMP(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto get = [&](std::int64_t i) { return link.Send(AimpMsg, 1, i); };
  const auto set = [&](std::int64_t i, std::int64_t v) { link.Send(AimpMsg, 2, (i << 16) + v); };
  const auto cmd = [&](std::int64_t c) { link.Send(AimpMsg, 3, c); };
  switch (command) {
    case TPlayerCommand::PlayPause: {
      const std::int64_t state = get(4);
      if (state == 0) cmd(15);
      if (state == 1 || state == 2) cmd(16);
      break;
    }
    case TPlayerCommand::Seek: {
      const std::int64_t p = get(31);
      if (a < 0) set(31, std::max<std::int64_t>(0, p - std::abs(a)));
      if (a > 0) set(31, std::min(get(32), p + a));
      break;
    }
    case TPlayerCommand::Volume: {
      const std::int64_t v = get(1);
      if (a > 0) set(1, std::min<std::int64_t>(100, v + a));
      if (a < 0) set(1, std::max<std::int64_t>(0, v - std::abs(a)));
      break;
    }
    default: cmd(CodeOf({0, 16, 18, 19, 17}, command));
  }
}

void MenuCommands(const TCodes& codes, TPlayerCommand command, IPlayerLink& link) {
  if (command <= TPlayerCommand::Stop) link.Send(WmCommand, static_cast<std::uint64_t>(CodeOf(codes, command)), 0);
}

void MpcHc(TPlayerCommand command, int a, IPlayerLink& link) {
  const auto cmd = [&](std::uint64_t c) { link.Send(WmCommand, c, 0); };
  if (command == TPlayerCommand::Seek)
    Repeat(RoundCount(std::abs(a) / 5.0), [&] { cmd(a > 0 ? 902 : 901); });
  else if (command == TPlayerCommand::Volume) {
    if (a != 0) cmd(a > 0 ? 907 : 908);
  } else
    MenuCommands({889, 888, 921, 920, 890}, command, link);
}

void AppCommands(TPlayerCommand command, IPlayerLink& link) {
  if (command > TPlayerCommand::Stop) return;
  const std::int64_t c = CodeOf({14, 47, 11, 12, 13}, command);
  link.SendToForeground(WmAppCommand, 0, c << 16);
}

void Foobar2000(TPlayerCommand command, IPlayerLink& link) {
  constexpr std::array<std::wstring_view, 5> Switches{L"/playpause", L"/pause", L"/next", L"/prev", L"/stop"};
  if (command <= TPlayerCommand::Stop) link.RunProgram(Switches[static_cast<int>(command) - 1]);
}

std::int32_t Narrow(std::int64_t v) { return static_cast<std::int32_t>(v); }

}  // namespace

const std::array<std::string_view, 14> ListedPlayers{
    "AIMP",         "KMPlayer",       "JetAudio",       "Windows Media Player",   "Foobar2000",
    "iTunes",       "BSPlayer",       "Apollo",         "Zoom Player",            "Light Alloy",
    "Crystal Player", "Quintessential", "Media Player Classic HC", "XBMC"};

std::optional<TPlayer> PlayerOfName(std::string_view name) {
  for (const TNamed& n : Names)
    if (n.name == name) return n.player;
  return std::nullopt;
}

std::string_view PlayerName(TPlayer player) {
  for (const TNamed& n : Names)
    if (n.player == player) return n.name;
  return {};
}

bool PlayerHasInfo(std::string_view name) {
  for (std::string_view p : {"AIMP", "KMPlayer", "JetAudio", "iTunes", "BSPlayer", "Apollo", "Zoom Player", "Quintessential"})
    if (p == name) return true;
  return false;
}

bool PlayerCanSeek(std::string_view name) {
  return name != "Foobar2000" && name != "Windows Media Player" && name != "XBMC" && name != "BZR Player";
}

bool PlayerCanChangeVolume(std::string_view name) {
  return name != "Foobar2000" && name != "Windows Media Player" && name != "XBMC";
}

TPlayerWindow PlayerWindowOf(TPlayer player) {
  switch (player) {
    case TPlayer::JetAudio: return {L"COWON Jet-Audio Remocon Class", nullptr};
    case TPlayer::WindowsMediaPlayer: return {L"WMPlayerApp", nullptr};
    case TPlayer::Quintessential:
    case TPlayer::KMPlayer: return {L"Winamp v1.x", nullptr};
    case TPlayer::BSPlayer: return {L"BSPlayer", nullptr};
    case TPlayer::Apollo: return {L"Apollo - Main Window", nullptr};
    case TPlayer::ZoomPlayer: return {L"TMainForm", L"Zoom Player"};
    case TPlayer::LightAlloy: return {L"LightAlloyFront", nullptr};
    case TPlayer::ITunes: return {L"iTunes", L"iTunes"};
    case TPlayer::CrystalPlayer: return {L"CrystalPlayerClass", nullptr};
    case TPlayer::AIMP: return {L"AIMP2_RemoteInfo", L"AIMP2_RemoteInfo"};
    case TPlayer::MpcHc: return {L"MediaPlayerClassicW", nullptr};
    default: return {};
  }
}

void RunPlayerCommand(TPlayer player, TPlayerCommand command, int amount, IPlayerLink& link) {
  if (command < TPlayerCommand::PlayPause || command > TPlayerCommand::Volume) return;
  switch (player) {
    case TPlayer::JetAudio: JetAudio(command, amount, link); break;
    case TPlayer::WindowsMediaPlayer: MenuCommands({18808, 18808, 18811, 18810, 18809}, command, link); break;
    case TPlayer::Foobar2000: Foobar2000(command, link); break;
    case TPlayer::Quintessential:
    case TPlayer::KMPlayer: WinampLike(player, command, amount, link.Winamp()); break;
    case TPlayer::BSPlayer: BSPlayer(command, amount, link); break;
    case TPlayer::Apollo: Apollo(command, amount, link); break;
    case TPlayer::ZoomPlayer: ZoomPlayer(command, amount, link); break;
    case TPlayer::LightAlloy: LightAlloy(command, amount, link); break;
    case TPlayer::CrystalPlayer: CrystalPlayer(command, amount, link); break;
    case TPlayer::AIMP: AIMP(command, amount, link); break;
    case TPlayer::MpcHc: MpcHc(command, amount, link); break;
    case TPlayer::Xbmc:
    case TPlayer::BzrPlayer: AppCommands(command, link); break;
    case TPlayer::ITunes: break;
  }
}

TPlayerInfo QueryPlayerInfo(TPlayer player, IPlayerLink& link) {
  TPlayerInfo i;
  switch (player) {
    case TPlayer::JetAudio: {
      const auto query = [&](std::int64_t q) { return link.Send(JetQueryMsg, 0, q); };
      i.Track = Narrow(query(8));
      i.Count = Narrow(query(7));
      i.Position = RoundCount(query(9) / 1000.0);
      i.Length = RoundCount(query(10) / 1000.0);
      const std::int64_t s = query(1);
      i.State = s == 525 ? 0 : s == 526 ? 1 : s == 529 ? 2 : -1;
      break;
    }
    case TPlayer::BSPlayer: {
      i.Position = Narrow(link.Send(BsMsg, 0x10101, 0) / 1000);
      i.Length = Narrow(link.Send(BsMsg, 0x10100, 0) / 1000);
      const std::int64_t s = link.Send(BsMsg, 0x10102, 0);
      i.State = s == 0 ? 0 : s == 1 ? 2 : s == 2 ? 1 : -1;
      break;
    }
    case TPlayer::Apollo: {
      const auto query = [&](std::uint64_t q) { return link.Send(ApolloMsg, q, 0); };
      i.Track = Narrow(query(17));
      i.Count = link.Winamp().PlaylistLength();
      const std::int64_t position = query(19);
      i.Position = Narrow(position / 1000);
      i.Length = Narrow((position + query(33)) / 1000);
      const std::int64_t s = query(1);
      i.State = s >= 0 && s <= 2 ? Narrow(s) : -1;
      break;
    }
    case TPlayer::ZoomPlayer: {
      const auto query = [&](std::int64_t item) { return link.Send(ZoomQueryMsg, 0, item); };
      i.Track = Narrow(query(0x1050) + 1);
      i.Position = Narrow(query(0x1020) / 1000);
      i.Length = Narrow(query(0x1010) / 1000);
      const std::int64_t s = query(0x1040);
      i.State = s == 1 ? 0 : s == 2 ? 2 : s == 3 ? 1 : -1;
      break;
    }
    case TPlayer::KMPlayer:
    case TPlayer::Quintessential: {
      IWinampLink& w = link.Winamp();
      i.Track = w.PlaylistPosition();
      i.Count = w.PlaylistLength();
      i.Position = Narrow(w.PositionMs() / 1000);
      i.Length = Narrow(w.TrackLengthSeconds());
      const int s = w.PlayState();
      i.State = s == 0 ? 0 : s == 1 ? 1 : s == 3 ? 2 : -1;
      break;
    }
    case TPlayer::AIMP: {
      const auto get = [&](std::int64_t item) { return link.Send(AimpMsg, 1, item); };
      i.Track = link.Winamp().PlaylistPosition();
      i.Count = link.Winamp().PlaylistLength();
      i.Position = Narrow(get(31));
      i.Length = Narrow(get(32));
      const std::int64_t s = get(4);
      i.State = s >= 0 && s <= 2 ? Narrow(s) : -1;
      break;
    }
    default: break;
  }
  return i;
}

std::optional<std::wstring> AimpFileName(std::span<const std::uint8_t> block) {
  if (block.size() < 88) return std::nullopt;
  const auto length = [&](std::size_t at) {
    std::int32_t v = 0;
    for (int b = 3; b >= 0; --b) v = static_cast<std::int32_t>((static_cast<std::uint32_t>(v) << 8) | block[at + b]);
    return v;
  };
  const std::int64_t album = length(40), artist = length(44), date = length(48), file = length(52);
  if (album < 0 || artist < 0 || date < 0 || file < 0) return std::nullopt;
  const std::int64_t start = 88 + 2 * (album + artist + date);
  const std::int64_t end = start + 2 * file;
  if (end > static_cast<std::int64_t>(std::min(block.size(), AimpBlockSize))) return std::nullopt;
  std::wstring name;
  for (std::int64_t at = start; at < end; at += 2)
    name.push_back(static_cast<wchar_t>(block[at] | (block[at + 1] << 8)));
  return name;
}
