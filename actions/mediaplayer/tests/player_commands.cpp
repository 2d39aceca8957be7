// The command table of the media players as a table of cases: with the player's
// answers scripted, each (player, command, amount) sends exactly these messages;
// the information each player gives by its queries; AIMP's block and the KMPlayer
// playlist read safely.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "actions/mediaplayer/PlayerCommands.h"

namespace {

using TAnswers = std::map<std::tuple<unsigned, std::uint64_t, std::int64_t>, std::int64_t>;

// Logs each step as text and answers the queries from the script.
class TRecordingLink : public IPlayerLink, public IWinampLink {
 public:
  explicit TRecordingLink(TAnswers answers, std::map<std::string, std::int64_t> winamp = {})
      : answers_(std::move(answers)), winamp_(std::move(winamp)) {}
  std::vector<std::string> log;

  std::int64_t Send(unsigned msg, std::uint64_t w, std::int64_t l) override {
    log.push_back(std::to_string(msg) + " " + std::to_string(w) + " " + std::to_string(l));
    const auto it = answers_.find({msg, w, l});
    return it == answers_.end() ? 0 : it->second;
  }
  void SendToForeground(unsigned msg, std::uint64_t w, std::int64_t l) override {
    log.push_back("front " + std::to_string(msg) + " " + std::to_string(w) + " " + std::to_string(l));
  }
  void PressKey(std::uint16_t vk) override { log.push_back("key " + std::to_string(vk)); }
  void RunProgram(std::wstring_view arguments) override {
    log.push_back("run " + std::string(arguments.begin(), arguments.end()));
  }
  IWinampLink& Winamp() override { return *this; }

  void PlayPause() override { log.push_back("wa playpause"); }
  void Next() override { log.push_back("wa next"); }
  void Previous() override { log.push_back("wa prev"); }
  void Stop() override { log.push_back("wa stop"); }
  void VolumeUp() override { log.push_back("wa volup"); }
  void VolumeDown() override { log.push_back("wa voldown"); }
  std::int64_t PositionMs() override { return winamp_["pos"]; }
  void Seek(std::int64_t s) override { log.push_back("wa seek " + std::to_string(s)); }
  int Volume() override { return static_cast<int>(winamp_["vol"]); }
  void SetVolume(int v) override { log.push_back("wa setvol " + std::to_string(v)); }
  int PlayState() override { return static_cast<int>(winamp_["state"]); }
  int PlaylistPosition() override { return static_cast<int>(winamp_["track"]); }
  int PlaylistLength() override { return static_cast<int>(winamp_["count"]); }
  std::int64_t TrackLengthSeconds() override { return winamp_["len"]; }

 private:
  TAnswers answers_;
  std::map<std::string, std::int64_t> winamp_;
};

using C = TPlayerCommand;

struct TCase {
  const char* player;
  C command;
  int amount;
  TAnswers answers;
  std::vector<std::string> expected;
  std::map<std::string, std::int64_t> winamp = {};
};

constexpr unsigned Jet = 0x82E5, JetQ = 0x82E4, Bs = 1026, Ap = 1027, Zc = 0x8031, Zq = 0x8032, La = 0x89C8,
                   Ai = 1141;

std::string M(unsigned msg, std::uint64_t w, std::int64_t l) {
  return std::to_string(msg) + " " + std::to_string(w) + " " + std::to_string(l);
}
std::vector<std::string> Times(int n, const std::string& step) { return std::vector<std::string>(n, step); }

TEST(PlayerCommands, EachPlayerSendsItsTable) {
  const std::vector<TCase> cases{
      // JetAudio: position and volume queries, MAKELONG(code, value)
      {"JetAudio", C::PlayPause, 0, {}, {M(Jet, 0, 5104)}},
      {"JetAudio", C::Next, 0, {}, {M(Jet, 0, 5108)}},
      {"JetAudio", C::Previous, 0, {}, {M(Jet, 0, 5107)}},
      {"JetAudio", C::Stop, 0, {}, {M(Jet, 0, 5102)}},
      {"JetAudio", C::Seek, 10, {{{JetQ, 0, 9}, 62500}}, {M(JetQ, 0, 9), M(Jet, 0, 5192 | (72 << 16))}},
      // back past the start: 0, not a wrap to 65535 s
      {"JetAudio", C::Seek, -30, {{{JetQ, 0, 9}, 5000}}, {M(JetQ, 0, 9), M(Jet, 0, 5192)}},
      {"JetAudio", C::Volume, 10, {{{JetQ, 0, 127}, 20}}, {M(JetQ, 0, 127), M(Jet, 0, 5180 | (30 << 16))}},
      {"JetAudio", C::Volume, -30, {{{JetQ, 0, 127}, 20}}, {M(JetQ, 0, 127), M(Jet, 0, 5180)}},
      {"Windows Media Player", C::Pause, 0, {}, {M(0x111, 18808, 0)}},
      {"Windows Media Player", C::Next, 0, {}, {M(0x111, 18811, 0)}},
      {"Windows Media Player", C::Previous, 0, {}, {M(0x111, 18810, 0)}},
      {"Windows Media Player", C::Stop, 0, {}, {M(0x111, 18809, 0)}},
      {"Windows Media Player", C::Seek, 10, {}, {}},
      {"Foobar2000", C::PlayPause, 0, {}, {"run /playpause"}},
      {"Foobar2000", C::Pause, 0, {}, {"run /pause"}},
      {"Foobar2000", C::Previous, 0, {}, {"run /prev"}},
      {"Foobar2000", C::Volume, 10, {}, {}},
      {"Quintessential", C::Pause, 0, {}, {"wa playpause"}},
      {"Quintessential", C::Seek, 10, {}, {"wa seek 25"}, {{"pos", 15500}}},
      {"Quintessential", C::Seek, -30, {}, {"wa seek 0"}, {{"pos", 15500}}},
      {"Quintessential", C::Volume, 10, {}, {"wa setvol 226"}, {{"vol", 200}}},  // round(25.5) = 26
      {"Quintessential", C::Volume, 30, {}, {"wa setvol 255"}, {{"vol", 200}}},
      {"Quintessential", C::Volume, -10, {}, {"wa setvol 174"}, {{"vol", 200}}},
      {"KMPlayer", C::Volume, 15, {}, Times(3, "wa volup")},
      {"KMPlayer", C::Volume, -10, {}, Times(2, "wa voldown")},
      {"KMPlayer", C::Stop, 0, {}, {"wa stop"}},
      // BSPlayer: status 2 (playing) pauses, 0 or 1 plays, other nothing
      {"BSPlayer", C::PlayPause, 0, {{{Bs, 0x10102, 0}, 2}}, {M(Bs, 0x10102, 0), M(Bs, 21, 0)}},
      {"BSPlayer", C::PlayPause, 0, {{{Bs, 0x10102, 0}, 1}}, {M(Bs, 0x10102, 0), M(Bs, 20, 0)}},
      {"BSPlayer", C::PlayPause, 0, {{{Bs, 0x10102, 0}, 0}}, {M(Bs, 0x10102, 0), M(Bs, 20, 0)}},
      {"BSPlayer", C::PlayPause, 0, {{{Bs, 0x10102, 0}, 7}}, {M(Bs, 0x10102, 0)}},
      {"BSPlayer", C::Next, 0, {}, {M(Bs, 28, 0)}},
      {"BSPlayer", C::Seek, 30, {{{Bs, 0x10101, 0}, 100000}, {{Bs, 0x10100, 0}, 120000}},
       {M(Bs, 0x10101, 0), M(Bs, 0x10100, 0), M(Bs, 0x10103, 120000)}},
      {"BSPlayer", C::Seek, -150, {{{Bs, 0x10101, 0}, 100000}, {{Bs, 0x10100, 0}, 120000}},
       {M(Bs, 0x10101, 0), M(Bs, 0x10100, 0), M(Bs, 0x10103, 0)}},
      {"BSPlayer", C::Volume, -10, {{{Bs, 0x10105, 0}, 50}}, {M(Bs, 0x10105, 0), M(Bs, 0x10104, 48)}},
      // Apollo
      {"Apollo", C::PlayPause, 0, {{{Ap, 1, 0}, 0}}, {M(Ap, 1, 0), M(Ap, 12, 0)}},
      {"Apollo", C::PlayPause, 0, {{{Ap, 1, 0}, 2}}, {M(Ap, 1, 0), M(Ap, 13, 0)}},
      {"Apollo", C::Previous, 0, {}, {M(Ap, 10, 0)}},
      {"Apollo", C::Seek, -10, {{{Ap, 19, 0}, 4000}}, {M(Ap, 19, 0), M(Ap, 18, 0)}},
      {"Apollo", C::Seek, 10, {{{Ap, 19, 0}, 4000}}, {M(Ap, 19, 0), M(Ap, 18, 14000)}},
      {"Apollo", C::Volume, 5, {{{Ap, 21, 0}, 65000}}, {M(Ap, 21, 0), M(Ap, 20, 0xFFFF)}},
      {"Apollo", C::Volume, -5, {{{Ap, 21, 0}, 1000}}, {M(Ap, 21, 0), M(Ap, 20, 0)}},
      // Zoom Player
      {"Zoom Player", C::PlayPause, 0, {}, {M(Zc, 0, 0)}},
      {"Zoom Player", C::Stop, 0, {}, {M(Zc, 2, 0)}},
      {"Zoom Player", C::Seek, -10, {{{Zq, 0, 0x1020}, 4000}}, {M(Zq, 0, 0x1020), M(Zq, 0, 0x5000)}},
      {"Zoom Player", C::Seek, 10, {{{Zq, 0, 0x1020}, 4000}}, {M(Zq, 0, 0x1020), M(Zq, 14, 0x5000)}},
      {"Zoom Player", C::Volume, 10, {}, Times(3, M(Zc, 23, 0))},
      {"Zoom Player", C::Volume, -5, {}, Times(1, M(Zc, 24, 0))},
      // Light Alloy: halves to even, 15 s and 25 s both two steps
      {"Light Alloy", C::Seek, 15, {}, Times(2, M(La, 152, 0))},
      {"Light Alloy", C::Seek, 25, {}, Times(2, M(La, 152, 0))},
      {"Light Alloy", C::Seek, -30, {}, Times(3, M(La, 153, 0))},
      {"Light Alloy", C::Volume, 10, {}, Times(2, M(La, 401, 0))},
      {"Light Alloy", C::Stop, 0, {}, {M(La, 102, 0)}},
      {"Light Alloy", C::Next, 0, {}, {M(La, 250, 0)}},
      // Crystal Player: keys down and up; the media keys through the synthetic input
      {"Crystal Player", C::PlayPause, 0, {}, {M(0x100, 32, 0), M(0x101, 32, 0)}},
      {"Crystal Player", C::Next, 0, {}, {"key 176"}},
      {"Crystal Player", C::Previous, 0, {}, {"key 177"}},
      {"Crystal Player", C::Stop, 0, {}, {M(0x100, 27, 0), M(0x101, 27, 0)}},
      {"Crystal Player", C::Seek, -5, {}, {M(0x100, 37, 0), M(0x101, 37, 0)}},
      {"Crystal Player", C::Volume, 5, {}, {M(0x100, 38, 0), M(0x101, 38, 0)}},
      // AIMP
      {"AIMP", C::PlayPause, 0, {{{Ai, 1, 4}, 0}}, {M(Ai, 1, 4), M(Ai, 3, 15)}},
      {"AIMP", C::PlayPause, 0, {{{Ai, 1, 4}, 1}}, {M(Ai, 1, 4), M(Ai, 3, 16)}},
      {"AIMP", C::Next, 0, {}, {M(Ai, 3, 18)}},
      {"AIMP", C::Seek, 30, {{{Ai, 1, 31}, 100}, {{Ai, 1, 32}, 110}},
       {M(Ai, 1, 31), M(Ai, 1, 32), M(Ai, 2, (31 << 16) + 110)}},
      {"AIMP", C::Seek, -30, {{{Ai, 1, 31}, 10}}, {M(Ai, 1, 31), M(Ai, 2, 31 << 16)}},
      {"AIMP", C::Volume, 10, {{{Ai, 1, 1}, 95}}, {M(Ai, 1, 1), M(Ai, 2, (1 << 16) + 100)}},
      {"AIMP", C::Volume, -10, {{{Ai, 1, 1}, 95}}, {M(Ai, 1, 1), M(Ai, 2, (1 << 16) + 85)}},
      // MPC-HC: one volume command whatever the amount
      {"Media Player Classic HC", C::PlayPause, 0, {}, {M(0x111, 889, 0)}},
      {"Media Player Classic HC", C::Pause, 0, {}, {M(0x111, 888, 0)}},
      {"Media Player Classic HC", C::Volume, 30, {}, {M(0x111, 907, 0)}},
      {"Media Player Classic HC", C::Volume, -5, {}, {M(0x111, 908, 0)}},
      {"Media Player Classic HC", C::Seek, 15, {}, Times(3, M(0x111, 902, 0))},
      // XBMC and BZR Player: WM_APPCOMMAND to the window in front, the command high
      {"XBMC", C::PlayPause, 0, {}, {"front 793 0 " + std::to_string(14 << 16)}},
      {"XBMC", C::Stop, 0, {}, {"front 793 0 " + std::to_string(13 << 16)}},
      {"BZR Player", C::Pause, 0, {}, {"front 793 0 " + std::to_string(47 << 16)}},
      {"XBMC", C::Seek, 10, {}, {}},
  };
  for (const TCase& c : cases) {
    const auto player = PlayerOfName(c.player);
    ASSERT_TRUE(player) << c.player;
    TRecordingLink link(c.answers, c.winamp);
    RunPlayerCommand(*player, c.command, c.amount, link);
    EXPECT_EQ(link.log, c.expected) << c.player << " command " << static_cast<int>(c.command) << " amount "
                                    << c.amount;
  }
}

TEST(PlayerCommands, NamesAreExactAndTheListIsTheSettingsPagesOrder) {
  EXPECT_FALSE(PlayerOfName("aimp"));
  EXPECT_FALSE(PlayerOfName("-nil-"));
  EXPECT_EQ(PlayerOfName("BZR Player"), TPlayer::BzrPlayer);
  for (std::string_view name : ListedPlayers) EXPECT_EQ(PlayerName(*PlayerOfName(name)), name);
  EXPECT_TRUE(PlayerHasInfo("Zoom Player"));
  EXPECT_FALSE(PlayerHasInfo("XBMC"));
  EXPECT_FALSE(PlayerCanSeek("BZR Player"));
  EXPECT_TRUE(PlayerCanChangeVolume("BZR Player"));
}

TEST(PlayerCommands, InformationFromTheQueries) {
  struct TInfoCase {
    const char* player;
    TAnswers answers;
    std::map<std::string, std::int64_t> winamp;
    TPlayerInfo expected;
  };
  const std::vector<TInfoCase> cases{
      {"JetAudio",
       {{{JetQ, 0, 8}, 3}, {{JetQ, 0, 7}, 9}, {{JetQ, 0, 9}, 62500}, {{JetQ, 0, 10}, 181500}, {{JetQ, 0, 1}, 529}},
       {},
       {3, 9, 62, 182, L"", 2}},
      {"BSPlayer", {{{Bs, 0x10101, 0}, 61999}, {{Bs, 0x10100, 0}, 200000}, {{Bs, 0x10102, 0}, 2}}, {}, {0, 0, 61, 200, L"", 1}},
      {"BSPlayer", {{{Bs, 0x10102, 0}, 1}}, {}, {0, 0, 0, 0, L"", 2}},
      {"Apollo", {{{Ap, 17, 0}, 4}, {{Ap, 19, 0}, 30000}, {{Ap, 33, 0}, 90000}, {{Ap, 1, 0}, 1}}, {{"count", 12}},
       {4, 12, 30, 120, L"", 1}},
      {"Apollo", {{{Ap, 1, 0}, 5}}, {}, {0, 0, 0, 0, L"", -1}},
      {"Zoom Player", {{{Zq, 0, 0x1050}, 0}, {{Zq, 0, 0x1020}, 5000}, {{Zq, 0, 0x1010}, 60000}, {{Zq, 0, 0x1040}, 3}},
       {},
       {1, 0, 5, 60, L"", 1}},
      {"KMPlayer", {}, {{"track", 2}, {"count", 5}, {"pos", 7900}, {"len", 240}, {"state", 3}}, {2, 5, 7, 240, L"", 2}},
      {"Quintessential", {}, {{"state", 2}}, {0, 0, 0, 0, L"", -1}},
      {"AIMP", {{{Ai, 1, 31}, 40}, {{Ai, 1, 32}, 300}, {{Ai, 1, 4}, 2}}, {{"track", 1}, {"count", 3}},
       {1, 3, 40, 300, L"", 2}},
      {"Light Alloy", {}, {}, {}},
  };
  for (const TInfoCase& c : cases) {
    TRecordingLink link(c.answers, c.winamp);
    EXPECT_EQ(QueryPlayerInfo(*PlayerOfName(c.player), link), c.expected) << c.player;
  }
}

std::vector<std::uint8_t> AimpBlock(std::int32_t album, std::int32_t artist, std::int32_t date, std::int32_t file,
                                    const std::wstring& texts) {
  std::vector<std::uint8_t> block(AimpBlockSize, 0);
  const auto put = [&](std::size_t at, std::int32_t v) {
    for (int b = 0; b < 4; ++b) block[at + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * b));
  };
  put(40, album);
  put(44, artist);
  put(48, date);
  put(52, file);
  for (std::size_t i = 0; i < texts.size() && 88 + 2 * i + 1 < block.size(); ++i) {
    block[88 + 2 * i] = static_cast<std::uint8_t>(texts[i] & 0xFF);
    block[88 + 2 * i + 1] = static_cast<std::uint8_t>(texts[i] >> 8);
  }
  return block;
}

TEST(PlayerCommands, AimpFileNameOnlyInsideTheBlock) {
  EXPECT_EQ(AimpFileName(AimpBlock(2, 3, 4, 10, L"AlArt2009C:\\a\\\x0416.mp3")), L"C:\\a\\\x0416.mp3");
  EXPECT_EQ(AimpFileName(AimpBlock(0, 0, 0, 0, L"")), L"");
  // (2048 - 88) / 2 = 980 characters fit exactly; one more does not.
  EXPECT_EQ(AimpFileName(AimpBlock(0, 0, 0, 980, L""))->size(), 980u);
  EXPECT_FALSE(AimpFileName(AimpBlock(0, 0, 0, 981, L"")));
  EXPECT_FALSE(AimpFileName(AimpBlock(500, 500, 0, 1, L"")));
  EXPECT_FALSE(AimpFileName(AimpBlock(0, 0, 0, 0x7FFFFFFF, L"")));
  EXPECT_FALSE(AimpFileName(AimpBlock(-4, 0, 0, 2, L"")));
  EXPECT_FALSE(AimpFileName(AimpBlock(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 1, L"")));
  EXPECT_FALSE(AimpFileName(std::vector<std::uint8_t>(60, 0)));
}

}  // namespace
