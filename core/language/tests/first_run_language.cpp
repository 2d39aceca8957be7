// The first run's language: the user's own language when a file declares it,
// else the family default, else whatever is there.
#include <gtest/gtest.h>

#include "core/language/FirstRunLanguage.h"
#include "testing/TempDir.h"

namespace {

TEST(FirstRunLanguage, PicksTheUsersLanguageFirst) {
  const std::vector<TLanguageCandidate> shipped = {{L"English", 1033}, {L"German", 1031}, {L"Russian", 1049}};
  struct Case {
    std::vector<TLanguageCandidate> candidates;
    std::int32_t ui;
    bool rusFamily;
    std::wstring expected;
  };
  const Case cases[] = {
      {shipped, 1031, false, L"German"},
      {shipped, 1049, true, L"Russian"},
      // Ukrainian has no file: the Russian family falls back to Russian.
      {shipped, 1058, true, L"Russian"},
      {shipped, 1036, false, L"English"},
      // No interface language known: never matches a file without an id.
      {{{L"Klingon", 0}, {L"English", 1033}}, 0, false, L"English"},
      // Neither the user's language nor the family default: the first file.
      {{{L"German", 1031}, {L"French", 1036}}, 1040, false, L"German"},
      // Two files declare the same id: the last one, as the chooser orders them.
      {{{L"English", 1033}, {L"EnglishUK", 1033}}, 1033, false, L"EnglishUK"},
      {{}, 1049, true, L"Russian"},
      {{}, 1033, false, L"Russian"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PickFirstRunLanguage(c.candidates, c.ui, c.rusFamily), c.expected)
        << "ui " << c.ui << ", " << c.candidates.size() << " files";
}

TEST(FirstRunLanguage, ReadsTheIdsOfTheLoadableFiles) {
  qorn::testing::TempDir dir("firstrunlang");
  qorn::testing::WriteFileBytes(dir / "English.lng", "LngCodePage=1252\r\nLngID=1033\r\n");
  qorn::testing::WriteFileBytes(dir / "German.lng", "LngID=10x31\r\n");
  // Not loadable by its name: left out.
  qorn::testing::WriteFileBytes(dir / "French.LNG", "LngID=1036\r\n");
  const auto found = LanguageCandidates(dir.path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Name, L"English");
  EXPECT_EQ(found[0].LngID, 1033);
  EXPECT_EQ(found[1].Name, L"German");
  EXPECT_EQ(found[1].LngID, 0) << "an id that is not a number counts as none";
  EXPECT_TRUE(LanguageCandidates(dir / "missing").empty());
}

TEST(FirstRunLanguage, ReadsWhatTheChooserShowsInTheFilesCodePage) {
  qorn::testing::TempDir dir("firstrunlang");
  // "Русский" in code page 1251.
  qorn::testing::WriteFileBytes(dir / "Russian.lng",
                                "LngCodePage=1251\r\nLngID=1049\r\nLanguage=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n"
                                "LngVersion=v1\r\nLngTranslated=\xC0\r\n");
  qorn::testing::WriteFileBytes(dir / "Odd.lng", "LngCodePage=cp1251\r\nLanguage=Odd\r\n");
  const auto found = LanguageCandidates(dir.path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Name, L"Odd");
  EXPECT_EQ(found[0].LngCodePage, 1252) << "a code page that is not a number";
  EXPECT_EQ(found[0].Language, L"Odd");
  EXPECT_EQ(found[0].Path, dir / "Odd.lng");
  EXPECT_EQ(found[1].LngCodePage, 1251);
  EXPECT_EQ(found[1].Language, L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  EXPECT_EQ(found[1].LngTranslated, L"\u0410");
  EXPECT_EQ(found[1].LngVersion, L"v1");
}

TEST(FirstRunLanguage, TheChooserPutsThePickFirstAndKeepsTheRest) {
  const std::vector<TLanguageCandidate> shipped = {{L"English", 1033}, {L"German", 1031}, {L"Russian", 1049}};
  struct Case {
    std::int32_t ui;
    bool rusFamily;
    std::vector<std::wstring> order;
  };
  const Case cases[] = {
      {1031, false, {L"German", L"English", L"Russian"}},
      {1058, true, {L"Russian", L"German", L"English"}},
      {1036, false, {L"English", L"German", L"Russian"}},
  };
  for (const auto& c : cases) {
    auto list = shipped;
    OrderForChooser(list, c.ui, c.rusFamily);
    std::vector<std::wstring> names;
    for (const auto& l : list) names.push_back(l.Name);
    EXPECT_EQ(names, c.order) << c.ui;
    EXPECT_EQ(names.front(), PickFirstRunLanguage(shipped, c.ui, c.rusFamily));
  }
  std::vector<TLanguageCandidate> none;
  OrderForChooser(none, 1033, false);
  EXPECT_TRUE(none.empty());
}

// A later start shows the stored language while its file loads; else the one a
// first run would pick, never a language the user did not choose.
TEST(FirstRunLanguage, AStartShowsTheStoredLanguageOrTheUsersOwn) {
  qorn::testing::TempDir dir("startlang");
  qorn::testing::WriteFileBytes(dir / "English.lng", "LngID=1033\r\nMsg.A=a\r\n");
  qorn::testing::WriteFileBytes(dir / "German.lng", "LngID=1031\r\nMsg.A=a\r\n");
  qorn::testing::WriteFileBytes(dir / "Russian.lng", "LngID=1049\r\nMsg.A=a\r\n");
  qorn::testing::WriteFileBytes(dir / "Empty.lng", "");
  struct Case {
    const wchar_t* stored;
    std::int32_t ui;
    bool rusFamily;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {L"German", 1033, false, L"German"}, {L"Russian", 1033, false, L"Russian"}, {L"", 1033, false, L"English"},
      {L"", 1049, true, L"Russian"},       {L"Klingon", 1033, false, L"English"}, {L"Klingon", 1031, false, L"German"},
      {L"Empty", 1033, false, L"English"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartLanguage(dir.path(), c.stored, c.ui, c.rusFamily), c.shown)
        << "stored \"" << std::filesystem::path(c.stored).string() << "\", ui " << c.ui;
}

}  // namespace
