// The Winamp routines' texts: the folder from the registry's texts, the playlist
// file's entries and when it is written, the track's title and text, and the
// information and time texts of the notices.
#include "actions/winamp/WinampText.h"

#include <gtest/gtest.h>

using namespace Actions;

namespace {

TEST(WinampFolder, FromTheUninstallString) {
  const struct {
    const wchar_t* value;
    const wchar_t* folder;
  } cases[] = {
      {L"\"C:\\Program Files\\Winamp\\UninstWA.exe\"", L"C:\\Program Files\\Winamp\\"},
      {L"C:\\Winamp\\UninstWA.exe /S", L"C:\\Winamp\\"},
      {L"", L""},
      {L"UninstWA.exe", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfUninstallString(c.value), c.folder) << c.value;
}

TEST(WinampFolder, FromTheOpenCommandQuotedOrNot) {
  const struct {
    const wchar_t* command;
    const wchar_t* folder;
  } cases[] = {
      {L"\"C:\\Prog\\Winamp\\winamp.exe\" \"%1\"", L"c:\\prog\\winamp\\"},
      {L"C:\\Prog\\Winamp\\Winamp.exe %1", L"c:\\prog\\winamp\\"},
      {L"C:\\Prog\\Winamp\\winamp.exe", L"c:\\prog\\winamp\\"},
      {L"\"C:\\Prog\\Player\\player.exe\" \"%1\"", L""},
      {L"winamp.exe", L""},  // no folder in front of it
      {L"\"C:\\Prog\\mywinamp.exe\" \"%1\"", L""},  // another program's name ends so
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfOpenCommand(c.command), c.folder) << c.command;
}

TEST(WinampPlaylistFile, WrittenEveryTimeUpTo100EntriesElseOnChange) {
  int written = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlaylistNeedsWriting(100, written));
  EXPECT_TRUE(PlaylistNeedsWriting(101, written));
  EXPECT_FALSE(PlaylistNeedsWriting(101, written));
  EXPECT_FALSE(PlaylistNeedsWriting(101, written));
  EXPECT_TRUE(PlaylistNeedsWriting(102, written));
  EXPECT_FALSE(PlaylistNeedsWriting(102, written));
  EXPECT_TRUE(PlaylistNeedsWriting(101, written));
}

TEST(WinampPlaylistFile, CountsOnlyLinesThatAreEntries) {
  const std::string m3u = "#EXTM3U\r\n#EXTINF:1,a\r\nC:\\a.mp3\r\n\r\n#EXTINF:2,b\r\nb.mp3\nC:\\c.mp3";
  EXPECT_EQ(PlaylistEntry(m3u, 1), "C:\\a.mp3");
  EXPECT_EQ(PlaylistEntry(m3u, 2), "b.mp3");
  EXPECT_EQ(PlaylistEntry(m3u, 3), "C:\\c.mp3");
  EXPECT_EQ(PlaylistEntry(m3u, 4), std::nullopt);
  EXPECT_EQ(PlaylistEntry(m3u, 0), std::nullopt);
  EXPECT_EQ(PlaylistEntry("", 1), std::nullopt);
}

TEST(WinampPlaylistFile, RelativeEntriesAreTakenFromThePlaylistsFolder) {
  const std::wstring at = L"C:\\Winamp\\";
  EXPECT_EQ(ResolvePlaylistEntry(L"music\\a.mp3", at), L"C:\\Winamp\\music\\a.mp3");
  EXPECT_EQ(ResolvePlaylistEntry(L"\\music\\a.mp3", at), L"C:\\music\\a.mp3");
  EXPECT_EQ(ResolvePlaylistEntry(L"D:\\a.mp3", at), L"D:\\a.mp3");
  EXPECT_EQ(ResolvePlaylistEntry(L"\\\\server\\a.mp3", at), L"\\\\server\\a.mp3");
  EXPECT_EQ(ResolvePlaylistEntry(L"http://radio/x", at), L"http://radio/x");
}

TEST(WinampPlaylistFile, CacheAnswersOnlyForTheSameSizeAndEntry) {
  TPlaylistFileCache cache;
  EXPECT_EQ(cache.Lookup(-1, 1), std::nullopt);  // nothing read yet, not even a missing file
  cache.Remember(120, 2, L"C:\\b.mp3");
  EXPECT_EQ(cache.Lookup(120, 2), L"C:\\b.mp3");
  EXPECT_EQ(cache.Lookup(121, 2), std::nullopt);
  EXPECT_EQ(cache.Lookup(120, 3), std::nullopt);
  cache.Remember(-1, 2, std::nullopt);
  EXPECT_EQ(cache.Lookup(-1, 2), std::nullopt);
}

TEST(WinampTrack, TitleAndTextFromTheFileName) {
  const struct {
    const wchar_t* path;
    const wchar_t* title;
  } cases[] = {
      {L"C:\\Music\\a.b_c.mp3", L"a.b c"},
      {L"C:\\Music\\My_Song.mp3", L"My Song"},
      {L"C:\\Music\\noextension", L"noextension"},  // kept whole in both texts
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TitleFromFileName(c.path), c.title) << c.path;
    EXPECT_EQ(TrackText(TTrackTags{}, c.path), c.title) << c.path;
  }
}

TEST(WinampTrack, TextFromTagsTrimsAndTurnsUnderscoresToBlanks) {
  TTrackTags tags;
  tags.Found = true;
  tags.Artist = L"The_Band  ";
  tags.Title = L"Song ";
  EXPECT_EQ(TrackText(tags, L"C:\\x.mp3"), L"The Band - Song");
}

TTrackTags FullTags() {
  TTrackTags t;
  t.Found = true;
  t.Title = L"T";
  t.Artist = L"A & B";
  t.Album = L"Al";
  t.Year = L"1999";
  t.Genre = L"Rock";
  t.Comment = L"  nice";
  return t;
}

TEST(WinampInfoText, FillsEveryPlaceholderInAnyCaseAndEscapesValues) {
  EXPECT_EQ(TrackInfoText(FullTags(), L"file<1>", L"%TITLE%|%artist%|%Album%|%year%|%genre%|%comment%|%filename%",
                          DefaultNoTagTemplate(false)),
            L"T|A &amp; B|Al|1999|Rock|nice|file&lt;1&gt;");
}

TEST(WinampInfoText, EmptyOrUnreadValuesReadAsDash) {
  TTrackTags t = FullTags();
  t.Comment = L"";
  t.Album = L"-none-";
  EXPECT_EQ(TrackInfoText(t, L"f", L"%comment%/%album%", L"x"), L"-/-");
}

TEST(WinampInfoText, OneLeadingLineBreakIsDropped) {
  EXPECT_EQ(TrackInfoText(FullTags(), L"f", L"\r\n%title%", L"x"), L"\n" L"T");
}

TEST(WinampInfoText, AnEmptyResultOrNoTagsGiveTheNoTagTemplate) {
  EXPECT_EQ(TrackInfoText(FullTags(), L"My song", L"\r", L"%filename%\r\nNo TAG"), L"My song\r\nNo TAG");
  EXPECT_EQ(TrackInfoText(TTrackTags{}, L"My song", DefaultTagTemplate(false), DefaultNoTagTemplate(false)),
            L"My song\r\nNo TAG");
}

TEST(WinampInfoText, TheDefaultTemplateShowsEveryTag) {
  EXPECT_EQ(TrackInfoText(FullTags(), L"f", DefaultTagTemplate(false), L""),
            L"<b>Title:</b> T\r\n<b>Artist:</b> A &amp; B\r\n<b>Album:</b> Al\r\n<b>Year:</b> 1999\r\n"
            L"<b>Genre:</b> Rock\r\n<b>Comment:</b> <i>nice</i>");
  EXPECT_NE(DefaultTagTemplate(true), DefaultTagTemplate(false));
  EXPECT_NE(DefaultTagTemplate(true).find(L"%comment%"), std::wstring::npos);
}

TEST(WinampNotice, SeekPercentIsClampedAndZeroWithoutALength) {
  const struct {
    long long ms, seconds;
    int percent;
  } cases[] = {
      {30000, 60, 50}, {0, 60, 0}, {59900, 60, 100}, {90000, 60, 100},  // past the end: clamped
      {30000, 0, 0},   {30000, -1, 0},  // a stream
      {-5, 60, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SeekPercent(c.ms, c.seconds), c.percent) << c.ms << " " << c.seconds;
}

TEST(WinampNotice, PopupTimeText) {
  EXPECT_EQ(PopupTimeText(0, 0), L"");
  EXPECT_EQ(PopupTimeText(5000, -1), L"");
  EXPECT_EQ(PopupTimeText(0, 185), L"3:05");
  EXPECT_EQ(PopupTimeText(65999, 185), L"1:05/3:05");
  EXPECT_EQ(PopupTimeText(1000, 3600), L"0:01/60:00");
}

}  // namespace

// A default, stored as "-" or as the default of either language (earlier versions
// stored the one of the language they ran in), reads in the language of the windows;
// the user's own template reads as stored, and is stored as shown.
TEST(WinampInfoText, ADefaultTemplateFollowsTheLanguageAndIsStoredAsADash) {
  for (const bool russian : {false, true}) {
    for (const std::wstring& stored :
         {std::wstring(), std::wstring(L"-"), DefaultTagTemplate(false), DefaultTagTemplate(true)})
      EXPECT_EQ(TagTemplateFor(stored, russian), DefaultTagTemplate(russian));
    for (const std::wstring& stored :
         {std::wstring(), std::wstring(L"-"), DefaultNoTagTemplate(false), DefaultNoTagTemplate(true)})
      EXPECT_EQ(NoTagTemplateFor(stored, russian), DefaultNoTagTemplate(russian));
    EXPECT_EQ(StoredTagTemplate(DefaultTagTemplate(russian)), L"-");
    EXPECT_EQ(StoredNoTagTemplate(DefaultNoTagTemplate(russian)), L"-");
  }
  EXPECT_EQ(TagTemplateFor(L"%title%", true), L"%title%");
  EXPECT_EQ(NoTagTemplateFor(L"%filename%\r\nNo TAG!", true), L"%filename%\r\nNo TAG!");
  EXPECT_EQ(StoredTagTemplate(L"%title%"), L"%title%");
  EXPECT_EQ(StoredNoTagTemplate(L"%filename%"), L"%filename%");
  EXPECT_EQ(StoredNoTagTemplate(L""), L"-");
}
