// Reading and writing a Folders binding: the mode digit in front, the folder after
// it, and the special folder of each target.
#include <gtest/gtest.h>

#include "actions/folders/FoldersCommand.h"

namespace {

TEST(FoldersCommand, ReadsTheModeAndTheFolder) {
  struct Case {
    const char* params;
    int mode;
    TShowCommand show;
    const char* path;
  } cases[] = {
      {"4", 4, ShowNormal, ""},
      {"1C:\\dir", 1, ShowMaximized, "C:\\dir"},
      {"2%WINDIR%\\system32", 2, ShowMinimized, "%WINDIR%\\system32"},
      {"3D:\\a b", 3, ShowMinNoActive, "D:\\a b"},
      // No digit in front: no mode of its own, opened normally; the rest is still the path.
      {"xC:\\dir", 0, ShowNormal, "C:\\dir"},
      {"9", 0, ShowNormal, ""},
      {"", 0, ShowNormal, ""},
  };
  for (const auto& c : cases) {
    const TFoldersParams p = ReadFoldersParams(c.params);
    EXPECT_EQ(p.Mode, c.mode) << c.params;
    EXPECT_EQ(p.Show, c.show) << c.params;
    EXPECT_EQ(p.Path, c.path) << c.params;
  }
}

TEST(FoldersCommand, WritesWhatItReadsBack) {
  for (int mode = 1; mode <= 4; ++mode)
    for (const char* path : {"", "C:\\dir", "%USERPROFILE%\\Desktop"}) {
      const std::string written = WriteFoldersParams(mode, path);
      const TFoldersParams p = ReadFoldersParams(written);
      EXPECT_EQ(p.Mode, mode) << written;
      EXPECT_EQ(p.Path, path) << written;
    }
  EXPECT_EQ(WriteFoldersParams(4), "4");
  // A mode the page cannot show is written as normal.
  EXPECT_EQ(WriteFoldersParams(0, "C:\\x"), "4C:\\x");
  EXPECT_EQ(WriteFoldersParams(7), "4");
}

TEST(FoldersCommand, EachTargetHasItsSpecialFolder) {
  using T = TFolderTarget;
  const std::pair<T, std::optional<int>> cases[] = {
      {T::UserFolder, std::nullopt}, {T::MyComputer, 17}, {T::MyDocuments, 5}, {T::ControlPanel, 3},
      {T::MyPictures, 39},           {T::Network, 18},    {T::FindFiles, std::nullopt}, {T::RecycleBin, 10},
  };
  for (const auto& [target, csidl] : cases) EXPECT_EQ(SpecialFolderOf(target), csidl) << static_cast<int>(target);
}

}  // namespace
