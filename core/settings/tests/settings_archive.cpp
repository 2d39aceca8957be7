// The settings archive's bytes: round trips, and every hostile or damaged input
// refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/SettingsArchive.h"
#include "core/settings/tests/SettingsTestSupport.h"

namespace {
std::string I32(std::int32_t v) {
  std::string b(4, '\0');
  Put32(b, 0, v);
  return b;
}

// An archive of one entry with the given path and data, lengths as given.
std::string OneEntry(std::string_view path, std::string_view data) {
  return I32(1) + I32(static_cast<std::int32_t>(path.size())) + std::string(path) +
         I32(static_cast<std::int32_t>(data.size())) + std::string(data);
}
}  // namespace

TEST(SettingsArchive, TheBytesAreTheDocumentedLayout) {
  const std::string bytes = StoreSettingsArchive({{"stg.db", "AB"}, {"profiles\\x.gpf", ""}});
  const std::string expected = I32(2) + I32(6) + "stg.db" + I32(2) + "AB" + I32(14) + "profiles\\x.gpf" + I32(0);
  EXPECT_EQ(bytes, expected);
}

TEST(SettingsArchive, RoundTrips) {
  const std::vector<std::vector<TArchiveEntry>> cases = {
      {},
      {{"empty.txt", ""}},
      {{"stg.db", std::string(6136, '\x01')}, {"profiles\\a.gpf", std::string("\0\xff\0", 3)}},
      {{"macros\\deep\\er\\m.mcr", "x"}, {"macros\\deep\\n.mcr", ""}, {"\xc0\xe1\xe2.txt", "cyrillic name"}},
  };
  for (const auto& entries : cases) {
    SCOPED_TRACE(entries.size());
    const TArchiveReadResult read = LoadSettingsArchive(StoreSettingsArchive(entries));
    ASSERT_TRUE(read.Ok()) << static_cast<int>(read.Error);
    ASSERT_EQ(read.Entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(read.Entries[i].Path, entries[i].Path);
      EXPECT_EQ(read.Entries[i].Data, entries[i].Data);
    }
  }
}

TEST(SettingsArchive, ForwardSlashesReadAsFolders) {
  const TArchiveReadResult read = LoadSettingsArchive(OneEntry("profiles/a.gpf", ""));
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Entries[0].Path, "profiles\\a.gpf");
}

TEST(SettingsArchive, PathsThatLeaveTheFolderAreRefused) {
  const char* const hostile[] = {
      "..\\x", "a\\..\\..\\x", "..", ".\\x", "a\\.\\x", "C:\\x", "C:x", "\\\\srv\\x", "\\x", "/etc/passwd",
      "a:b", "stg.db:stream", "CON", "con.txt", "profiles\\NUL", "aux .log", "COM1", "lpt9.db", "CONOUT$",
      "a\\\\b", "a\\", "x.", "x ", "a?b", "a*b", "a<b", "a|b", "a\"b", "a\tb"};
  for (std::string_view path : hostile) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(IsSafeArchivePath(path));
    const TArchiveReadResult read = LoadSettingsArchive(OneEntry(path, "data"));
    EXPECT_EQ(read.Error, TArchiveError::aeUnsafePath);
    EXPECT_TRUE(read.Entries.empty());
  }
  const std::string nulInside("a\0b", 3);
  EXPECT_FALSE(IsSafeArchivePath(nulInside));
  EXPECT_EQ(LoadSettingsArchive(OneEntry(nulInside, "")).Error, TArchiveError::aeUnsafePath);
  for (std::string_view fine : {"stg.db", "profiles\\a b.gpf", "console.txt", "COM10", "..x", "x..y", "con_x"})
    EXPECT_TRUE(IsSafeArchivePath(fine)) << fine;
}

TEST(SettingsArchive, AnUnsafeEntryAfterGoodOnesRefusesTheWholeArchive) {
  const std::string bytes = StoreSettingsArchive({{"stg.db", "a"}, {"..\\evil.exe", "b"}});
  const TArchiveReadResult read = LoadSettingsArchive(bytes);
  EXPECT_EQ(read.Error, TArchiveError::aeUnsafePath);
  EXPECT_EQ(read.ErrorPath, "..\\evil.exe");
  EXPECT_TRUE(read.Entries.empty());
}

TEST(SettingsArchive, CountsAndLengthsAreBoundedByTheInput) {
  struct Case {
    const char* what;
    std::string bytes;
    TArchiveError error;
  };
  const std::string entry = I32(1) + "a" + I32(1) + "z";  // one file without the count
  const Case cases[] = {
      {"count 2^31-1", I32(0x7fffffff) + entry, TArchiveError::aeBadCount},
      {"negative count", I32(-1), TArchiveError::aeBadCount},
      {"count above the entries", I32(2) + entry + I32(1) + "b" + std::string(2, '\0'), TArchiveError::aeTruncated},
      {"count of 2 with room for one header only", I32(2) + std::string(12, 'x'), TArchiveError::aeBadCount},
      {"negative path length", I32(1) + I32(-5) + I32(0), TArchiveError::aeBadLength},
      {"zero path length", I32(1) + I32(0) + I32(0), TArchiveError::aeBadLength},
      {"huge path length", I32(1) + I32(0x7fffffff) + I32(0), TArchiveError::aeBadLength},
      {"path past the end", I32(1) + I32(100) + std::string(8, 'a'), TArchiveError::aeTruncated},
      {"negative data length", I32(1) + I32(1) + "a" + I32(-1), TArchiveError::aeBadLength},
      {"huge data length", I32(1) + I32(1) + "a" + I32(0x7fffffff) + "abc", TArchiveError::aeTruncated},
      {"data past the end", I32(1) + I32(1) + "a" + I32(5) + "abc", TArchiveError::aeTruncated},
      {"bytes after the last file", I32(1) + entry + "z", TArchiveError::aeTrailingBytes},
      {"no count", "", TArchiveError::aeTruncated},
      {"one file twice", StoreSettingsArchive({{"stg.db", "a"}, {"STG.DB", "b"}}), TArchiveError::aeDuplicatePath},
      {"a file where a folder is needed", StoreSettingsArchive({{"profiles", "a"}, {"profiles\\x.gpf", ""}}),
       TArchiveError::aeDuplicatePath},
      {"a folder where a file comes", StoreSettingsArchive({{"macros/m", "a"}, {"Macros", ""}}),
       TArchiveError::aeDuplicatePath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TArchiveReadResult read = LoadSettingsArchive(c.bytes);
    EXPECT_EQ(read.Error, c.error);
    EXPECT_TRUE(read.Entries.empty());
  }
  EXPECT_TRUE(LoadSettingsArchive(I32(0)).Ok()) << "an empty archive is sound";
}

TEST(SettingsArchive, EveryTruncationPointIsRefused) {
  const std::string bytes =
      StoreSettingsArchive({{"stg.db", "0123456789"}, {"profiles\\p.gpf", ""}, {"macros\\m.mcr", "mm"}});
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    const TArchiveReadResult read = LoadSettingsArchive(std::string_view(bytes).substr(0, cut));
    EXPECT_FALSE(read.Ok());
    EXPECT_TRUE(read.Entries.empty());
  }
  EXPECT_TRUE(LoadSettingsArchive(bytes).Ok());
}
