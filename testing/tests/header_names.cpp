// Every header of the source tree has a file name of its own: two headers of one
// name in two folders (an interface below and its implementation above) are told
// apart only by their folder in an include, an error message or an editor's tab,
// and the wrong one is easily taken. Read from the tree, so a new header that
// takes a name already used fails here with both paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The headers' paths relative to the root, by file name; the build folders and
// git's own are not the source.
std::map<std::string, std::vector<std::string>> HeadersByName(const fs::path& root) {
  std::map<std::string, std::vector<std::string>> byName;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && it.depth() == 0 && (name == "build" || name == ".git")) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".h")
      byName[name].push_back(fs::relative(it->path(), root).generic_string());
  }
  return byName;
}

TEST(HeaderNames, NoTwoHeadersShareAFileName) {
  const fs::path root = QORN_SOURCE_DIR;
  const auto byName = HeadersByName(root);
  ASSERT_GT(byName.count("KeyRecord.h"), 0u) << "the tree was not read: " << root;
  for (const auto& [name, paths] : byName) {
    std::string all;
    for (const std::string& path : paths) all += " " + path;
    EXPECT_EQ(paths.size(), 1u) << name << " is the name of" << all;
  }
}

}  // namespace
