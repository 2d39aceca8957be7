#include <gtest/gtest.h>

#include "controls/extended/VyChars.h"

namespace {

TEST(VyChars, CountAndRemoveTheFirstOccurrence) {
  const struct {
    const char* text;
    char c;
    int count;
    bool removed;
    const char* after;
  } cases[] = {
      {"", 'a', 0, false, ""},         {"abc", 'x', 0, false, "abc"},  {"a&b&&c", '&', 3, true, "ab&&c"},
      {"&", '&', 1, true, ""},         {"aaa", 'a', 3, true, "aa"},    {"Tab\tstop\t", '\t', 2, true, "Tabstop\t"},
      {"\xC0\xE0", '\xE0', 1, true, "\xC0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Vy::CountChar(c.c, c.text), c.count) << c.text;
    std::string text = c.text;
    EXPECT_EQ(Vy::RemoveFirstChar(text, c.c), c.removed) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
  }
  std::string nul("a\0b", 3);
  EXPECT_EQ(Vy::CountChar('\0', nul), 1) << "a NUL inside is a character like the others";
  EXPECT_TRUE(Vy::RemoveFirstChar(nul, '\0'));
  EXPECT_EQ(nul, "ab");
}

}  // namespace
