// File names compared as Windows compares them: case by its own table, unit by
// unit, and nothing more.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/settings/FileNames.h"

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
  std::set<std::u16string, TFileNameLess> names;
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
