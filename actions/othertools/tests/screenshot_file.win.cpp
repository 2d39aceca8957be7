// A screenshot's file under wine: one that cannot be written whole (the disk fills
// up part way through) is told as not saved, and no part of it stays in the folder,
// whichever name of the second it got.
#include <gtest/gtest.h>

#include "actions/othertools/ScreenshotFile.h"
#include "testing/TempDir.h"

#include <algorithm>
#include <fstream>

using namespace Actions;
using namespace qorn::testing;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// As a full disk: the first half goes in, the rest is refused.
bool HalfThenFull(HANDLE file, const std::vector<std::uint8_t>& bytes) {
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size() / 2), &written, nullptr);
  return false;
}

TEST(ScreenshotFile, AFileThatCannotBeWrittenWholeIsToldAndLeavesNothing) {
  TempDir dir{"screenshot_file_full"};
  const std::wstring folder = dir.path().wstring();
  const std::vector<std::uint8_t> picture(64 * 1024, 0x5A);
  struct Case {
    bool nameTaken;  // the plain name of the second is taken already: it gets "(1)"
    std::string file;
  } cases[] = {{false, "2026.12.12_12-05-09.bmp"}, {true, "2026.12.12_12-05-09(1).bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    std::vector<std::string> before;
    if (c.nameTaken) {
      std::ofstream(dir.path() / "2026.12.12_12-05-09.bmp") << "an earlier one";
      before.push_back("2026.12.12_12-05-09.bmp");
    }
    const std::wstring failed = WriteScreenshotFile(folder, L"2026.12.12_12-05-09", L"bmp", picture, HalfThenFull);
    EXPECT_EQ(failed, (dir.path() / c.file).wstring()) << "the screenshot was not told as not saved";
    EXPECT_EQ(FileNames(dir.path()), before) << "a part of the picture stayed behind";
  }
  // The same folder takes a whole one afterwards, under the name the failed one had.
  EXPECT_EQ(WriteScreenshotFile(folder, L"2026.12.12_12-05-09", L"bmp", picture), L"");
  EXPECT_EQ(fs::file_size(dir.path() / "2026.12.12_12-05-09(1).bmp"), picture.size());
}

}  // namespace
