// File names compared as Windows compares them: case by its own table, unit by
// unit, and nothing more.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/utils/FileNames.h"

namespace fs = std::filesystem;

TEST(FileNames, NamesOneFileAsWindowsDoes) {
  const struct {
    const char8_t* a;
    const char8_t* b;
    bool same;
  } cases[] = {
      {u8"stg.db", u8"STG.DB", true},
      {u8"macros/\u00c9.mcr", u8"macros/\u00e9.mcr", true},  // E acute
      {u8"profiles/\u00c9t\u00e9.gpf", u8"PROFILES/\u00e9T\u00c9.GPF", true},
      {u8"\u0416\u0443\u043a", u8"\u0436\u0423\u041a", true},  // Cyrillic
      {u8"\u00ff", u8"\u0178", true},                          // y diaeresis
      {u8"\u03c3", u8"\u03a3", true},                          // sigma
      {u8"\u03c2", u8"\u03a3", false},                         // final sigma: not in the table
      {u8"stra\u00dfe", u8"STRASSE", false},                   // sharp s is not SS
      {u8"\u0131", u8"I", false},                              // dotless i
      {u8"\u0130", u8"i", false},                              // dotted capital I
      {u8"e\u0301", u8"\u00e9", false},                        // no normalization
      {u8"a/b", u8"a/c", false},
      {u8"ab", u8"abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.a));
    EXPECT_EQ(SameFileName(fs::path(c.a), fs::path(c.b)), c.same);
    EXPECT_EQ(SameFileName(fs::path(c.b), fs::path(c.a)), c.same);
  }
}

TEST(FileNames, OrderKeepsOneEntryPerFile) {
  const auto less = [](const std::u16string& a, const std::u16string& b) { return CompareFileNames(a, b) < 0; };
  std::set<std::u16string, decltype(less)> names(less);
  for (const char8_t* n : {u8"a.txt", u8"A.TXT", u8"\u00e9", u8"\u00c9", u8"b", u8"B/c", u8"b/C"})
    names.insert(FileNameUnits(fs::path(n)));
  EXPECT_EQ(names.size(), 4u);
  EXPECT_TRUE(FileNameEndsWith(fs::path("stg.db.QORN-SAVE"), u".qorn-save"));
  EXPECT_FALSE(FileNameEndsWith(fs::path("qorn-save"), u".qorn-save"));
}

#ifndef _WIN32
// A name that is no UTF-8 keeps each stray byte as a unit of its own.
TEST(FileNames, BytesThatAreNoTextStayApart) {
  EXPECT_FALSE(SameFileName(fs::path("\xC9"), fs::path("\xE9")));
  EXPECT_TRUE(SameFileName(fs::path("a\xC9"), fs::path("A\xC9")));
  EXPECT_FALSE(SameFileName(fs::path("\xC3\xA9"), fs::path("\xC3")));
}
#endif

// Names Windows takes for one file other than by case: a name ending in a dot or a
// blank is refused; a long name and a short name that may be its own are one file
// (NTFS makes "LONGFI~1.MCR" of "longfilename.mcr"; wine makes "LONG~AB1.MCR").
TEST(FileNames, NamesThatMayBeOneFileOnWindows) {
  for (const char16_t* kept : {u"stg.db", u"a", u".hidden", u"a b.txt", u"LONGFI~1.MCR"})
    EXPECT_TRUE(IsKeptFileName(kept));
  for (const char16_t* dropped : {u"stg.db.", u"stg.db ", u"stg.db. ", u"", u".", u".."})
    EXPECT_FALSE(IsKeptFileName(dropped)) << std::u16string(dropped).size();

  const struct {
    const char16_t* a;
    const char16_t* b;
    bool one;
  } cases[] = {
      {u"longfilename.mcr", u"LONGFI~1.MCR", true},
      {u"longfilename.mcr", u"longfi~2.mcr", true},
      {u"longfilename.mcr", u"LONG~AB1.MCR", true},       // wine's hashed form
      {u"my long file.name.txt", u"MYLONG~1.TXT", true},  // NTFS leaves out blanks and dots
      {u"my long file.txt", u"MY_L~X1Z.TXT", true},       // a letter a short name cannot hold
      {u"pluginsfailed.db", u"PLUGIN~1.DB", true},
      {u"longfoldername", u"LONGFO~1", true},
      {u"\u0434\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b.txt", u"\u0414\u041e\u041a\u0423\u041c\u0415~1.TXT",
       true},
      {u"stg.db", u"STG~1.DB", false},  // a name of the short form has no other
      {u"A~2.gpf", u"A~1.GPF", false},
      {u"longfilename.mcr", u"LONGFI~1.MCX", false},  // another extension
      {u"longfilename.mcr", u"LONGFI~1", false},
      {u"longfilename", u"LONGFI~1.MCR", false},
      {u"longfilename.mcr", u"OTHERF~1.MCR", false},
      {u"longfilename.mcr", u"LONGFILE.MCR", false},   // no "~": a name of its own
      {u"longfilename.mcr", u"LONG FI~1.MCR", false},  // no short name holds a blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.b, c.b + std::char_traits<char16_t>::length(c.b)));
    EXPECT_EQ(MayBeOneFile(c.a, c.b), c.one);
    EXPECT_EQ(MayBeOneFile(c.b, c.a), c.one);
  }
}

TEST(FileNames, PathsStandApartOnlyWhenNoneMayBeAnothersFileOrFolder) {
  using P = std::vector<fs::path>;
  EXPECT_EQ(FirstPathNotApart(P{"stg.db", "profiles/a.gpf", "profiles/b.gpf", "macros/m.mcr"}), std::nullopt);
  EXPECT_EQ(FirstPathNotApart(P{"profiles/A~1.gpf", "profiles/A~2.gpf"}), std::nullopt);
  EXPECT_EQ(FirstPathNotApart(P{"stg.db", "macros/longfilename.mcr", "x", "macros/LONGFI~1.MCR"}), 3u);
  EXPECT_EQ(FirstPathNotApart(P{"longfoldername/a.mcr", "LONGFO~1/A.MCR"}), 1u);
  EXPECT_EQ(FirstPathNotApart(P{"LONGFO~1", "longfoldername/a.mcr"}), 1u) << "a file where a folder is needed";
  EXPECT_EQ(FirstPathNotApart(P{fs::path(u8"macros/\u00e9.mcr"), fs::path(u8"MACROS/\u00c9.MCR")}), 1u);
  EXPECT_EQ(FirstPathNotApart(P{"longfoldername/a.mcr", "LONGFO~1/b.mcr"}), std::nullopt) << "two files of one folder";
}
