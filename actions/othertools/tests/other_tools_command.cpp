// The other-tools binding: its parameters, the pieces of a licence key, the
// clipboard chords and the bounded search for a free screenshot name.
#include <gtest/gtest.h>

#include <set>

#include "actions/othertools/OtherToolsCommand.h"

namespace {

TEST(OtherToolsCommand, ParametersReadWithTheirAbsentValues) {
  const auto shot =
      ReadOtherToolsParams("dirsave:C:\\Shots;dirsave|extsave:JPG;extsave|includecursor:1;includecursor|");
  EXPECT_EQ(shot.Folder, "C:\\Shots");
  EXPECT_EQ(shot.Extension, "jpg");
  EXPECT_TRUE(shot.IncludeCursor);
  const auto toClipboard = ReadOtherToolsParams("dirsave:-nil-;dirsave|extsave:-nil-;extsave|");
  EXPECT_TRUE(toClipboard.Folder.empty());
  EXPECT_FALSE(toClipboard.IncludeCursor);
  const auto none = ReadOtherToolsParams("");
  EXPECT_EQ(none.TimeFormat, "-nil-") << "an absent format is formatted as it stands";
  EXPECT_EQ(none.Paste, TFieldPaste::Nothing);
  EXPECT_TRUE(none.Folder.empty());
  EXPECT_EQ(ReadOtherToolsParams("specpaste:1cdkey;specpaste|").Paste, TFieldPaste::KeyGroups);
  EXPECT_EQ(ReadOtherToolsParams("specpaste:2time;specpaste|formattime:hh:nn;formattime|").Paste,
            TFieldPaste::DateTime);
  EXPECT_EQ(ReadOtherToolsParams("specpaste:2time;specpaste|formattime:hh:nn;formattime|").TimeFormat, "hh:nn");
  EXPECT_EQ(ReadOtherToolsParams("specpaste:3;specpaste|").Paste, TFieldPaste::Nothing);
}

TEST(OtherToolsCommand, KeyGroupsSkipEmptyPieces) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> groups;
  } cases[] = {
      {L"AAAAA-BBBBB-CCCCC-DDDDD-EEEEE", {L"AAAAA", L"BBBBB", L"CCCCC", L"DDDDD", L"EEEEE"}},
      {L"A--B", {L"A", L"B"}},
      {L"-A-", {L"A"}},
      {L"ABC", {L"ABC"}},
      {L"", {}},
      {L"---", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyGroupsOf(c.text), c.groups) << testing::PrintToString(std::wstring(c.text));
}

TEST(OtherToolsCommand, CopyPasteCutAreCtrlChordsAndNothingElseIs) {
  constexpr std::uint8_t Ctrl = 17;
  const char letters[] = {'C', 'V', 'X'};
  for (int sub = 5; sub <= 7; ++sub) {
    const auto k = static_cast<std::uint8_t>(letters[sub - 5]);
    const std::vector<TKeyStroke> want = {
        {Ctrl, false, false}, {k, false, false}, {k, true, false}, {Ctrl, true, false}};
    EXPECT_EQ(ClipboardChordOf(sub), want) << sub;
  }
  for (int sub : {0, 1, 4, 8, 9, 10}) EXPECT_TRUE(ClipboardChordOf(sub).empty()) << sub;
}

TEST(OtherToolsCommand, ScreenshotNamesCountUpAndGiveUpAtTheLimit) {
  std::set<std::wstring> taken;
  auto exists = [&](const std::wstring& name) { return taken.count(name) > 0; };
  const std::wstring stamp = L"2026.12.12_14-05-09";
  EXPECT_EQ(FreeScreenshotName(L"C:\\Shots", stamp, L"bmp", exists), L"C:\\Shots\\2026.12.12_14-05-09.bmp");
  EXPECT_EQ(FreeScreenshotName(L"C:\\Shots\\", stamp, L"jpg", exists), L"C:\\Shots\\2026.12.12_14-05-09.jpg");
  taken.insert(L"C:\\Shots\\2026.12.12_14-05-09.bmp");
  EXPECT_EQ(FreeScreenshotName(L"C:\\Shots", stamp, L"bmp", exists), L"C:\\Shots\\2026.12.12_14-05-09(1).bmp");
  for (int n = 1; n < ScreenshotNameLimit; ++n)
    taken.insert(L"C:\\Shots\\2026.12.12_14-05-09(" + std::to_wstring(n) + L").bmp");
  EXPECT_EQ(FreeScreenshotName(L"C:\\Shots", stamp, L"bmp", exists),
            L"C:\\Shots\\2026.12.12_14-05-09(" + std::to_wstring(ScreenshotNameLimit) + L").bmp");
  taken.insert(L"C:\\Shots\\2026.12.12_14-05-09(" + std::to_wstring(ScreenshotNameLimit) + L").bmp");
  EXPECT_EQ(FreeScreenshotName(L"C:\\Shots", stamp, L"bmp", exists), std::nullopt)
      << "every name of the second is taken";
}

}  // namespace
