// The media-player binding's parameters and the popup each command shows.
#include <gtest/gtest.h>

#include "actions/mediaplayer/MediaPlayerCommand.h"
#include "model/Texts.h"

namespace {

using C = TPlayerCommand;

TEST(MediaPlayerCommand, ReadsTheTaggedValues) {
  struct TCase {
    const char* params;
    TMediaPlayerParams expected;
  };
  const TCase cases[]{
      {"", {"-nil-", false, false, std::nullopt, std::nullopt}},
      {"MPlayer:AIMP;MPlayer|NeedExec:1;NeedExec|ShowOSD:1;ShowOSD|Seekval:-2;Seekval|",
       {"AIMP", true, true, -2, std::nullopt}},
      {"MPlayer:Zoom Player;MPlayer|NeedExec:0;NeedExec|Volchval:6;Volchval|", {"Zoom Player", false, false, std::nullopt, 6}},
      // anything the slider could not have written reads as absent
      {"MPlayer:XBMC;MPlayer|Seekval:12;Seekval|Volchval:2x;Volchval|", {"XBMC", false, false, std::nullopt, std::nullopt}},
      {"MPlayer:XBMC;MPlayer|Seekval:;Seekval|ShowOSD:yes;ShowOSD|", {"XBMC", false, false, std::nullopt, std::nullopt}},
      {"0000", {"-nil-", false, false, std::nullopt, std::nullopt}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadMediaPlayerParams(c.params), c.expected) << c.params;
}

TEST(MediaPlayerCommand, AmountIsTheSliderTimesFiveForItsCommandOnly) {
  const TMediaPlayerParams p = ReadMediaPlayerParams("MPlayer:AIMP;MPlayer|Seekval:-2;Seekval|Volchval:3;Volchval|");
  EXPECT_EQ(PlayerAmount(p, C::Seek), -10);
  EXPECT_EQ(PlayerAmount(p, C::Volume), 15);
  EXPECT_EQ(PlayerAmount(p, C::Next), 0);
  EXPECT_EQ(PlayerAmount(ReadMediaPlayerParams("MPlayer:AIMP;MPlayer|"), C::Seek), 0);
  EXPECT_EQ(PlayerPathSetting("KMPlayer"), "KMPlayer_path");
}

struct TEnglish : ITexts {
  std::wstring GetLngString(std::wstring_view key, std::wstring_view fallback) const override {
    if (key == L"mediaplayer.play") return L"playing";
    if (key == L"mediaplayer.next") return L"next";
    if (key == L"mediaplayer.seek") return L"seek";
    return std::wstring(fallback);
  }
  std::wstring GetLngMessage(std::wstring_view) const override { return {}; }
  bool IsRusLang() const override { return false; }
};

TEST(MediaPlayerCommand, NoticeTexts) {
  const TEnglish texts;
  const TPlayerInfo playing{3, 12, 75, 300, L"C:\\m\\song.mp3", 1};
  using K = TPlayerNotice::TKind;
  EXPECT_EQ(MakePlayerNotice(L"AIMP", playing, C::PlayPause, &texts),
            (TPlayerNotice{K::Track, L"AIMP playing", L"3/12", L"01:15/05:00", L"C:\\m\\song.mp3", 0}));
  EXPECT_EQ(MakePlayerNotice(L"AIMP", playing, C::Next, &texts).Caption, L"AIMP next");
  EXPECT_EQ(MakePlayerNotice(L"AIMP", playing, C::Seek, &texts),
            (TPlayerNotice{K::Seek, L"AIMP seek", L"3/12", L"01:15/05:00", L"C:\\m\\song.mp3", 25}));
  // an unknown state: the player's name and a blank
  TPlayerInfo unknown = playing;
  unknown.State = -1;
  EXPECT_EQ(MakePlayerNotice(L"BSPlayer", unknown, C::PlayPause, &texts).Caption, L"BSPlayer ");
  // no bar without both figures; no popup at all for the volume
  TPlayerInfo atStart = playing;
  atStart.Position = 0;
  EXPECT_EQ(MakePlayerNotice(L"AIMP", atStart, C::Seek, &texts).Kind, K::None);
  EXPECT_EQ(MakePlayerNotice(L"AIMP", playing, C::Volume, &texts).Kind, K::None);
  // a position past the length (a player mid-change) stays a full bar
  TPlayerInfo past = playing;
  past.Position = 400;
  EXPECT_EQ(MakePlayerNotice(L"AIMP", past, C::Seek, &texts).Percent, 100);
  EXPECT_EQ(MakePlayerNotice(L"AIMP", TPlayerInfo{0, 0, 3725, 7200, L"", 2}, C::Pause, &texts).Time,
            L"01:02:05/02:00:00");
}

}  // namespace
