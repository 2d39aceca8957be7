// The floors of the source tree: a file may include its own folder, a folder of its
// own floor, or one below, never one above (docs/developing.md, "Floors"). Read
// from the includes of every source file outside the tests, so a new include that
// points up fails here with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. The hook library's interface sits beside the services: the actions
// mark their own input with it.
const std::map<std::string, int> Floors{
    {"vcl", 0},
    {"controls/visual", 1},  {"controls/extended", 1}, {"services", 1}, {"tenvora", 1}, {"plugin-ir", 1},
    {"testing", 1},
    {"model", 2},            {"core/utils", 2},
    {"displays", 3},
    {"actions", 4},
    {"core/settings", 5},    {"core/language", 5},     {"core/keys", 5}, {"core/plugins", 5},
    // The main window, then the program (the composition root) that makes it: the window
    // reaches the program's parts through its page services, never the program itself.
    {"core/mainwindow", 6},
    {"core/program", 7},
};

// The floor folder that holds a path relative to the root ("core/keys/KeyEngine.h").
std::optional<std::string> folderOf(const std::string& path) {
  std::optional<std::string> best;
  for (const auto& [folder, floor] : Floors)
    if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->size())) best = folder;
  return best;
}

bool isTestOrTool(const std::string& relative) {
  return relative.find("/tests/") != std::string::npos || relative.find("/fuzz/") != std::string::npos;
}

struct TViolation {
  std::string file;
  int line;
  std::string included;
};

std::vector<TViolation> violationsUnder(const fs::path& root) {
  std::vector<TViolation> found;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& [folder, floor] : Floors) {
    const fs::path dir = root / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (isTestOrTool(relative) || folderOf(relative) != folder) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        const auto target = folderOf(m[1].str());
        if (target && Floors.at(*target) > floor) found.push_back({relative, line, m[1].str()});
      }
    }
  }
  return found;
}

TEST(FolderFloors, NoFileIncludesAFolderAboveItsOwn) {
  const fs::path root = QORN_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "actions")) << root;
  for (const TViolation& v : violationsUnder(root))
    ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.included << ", a floor above its own";
}

// The check itself: a tree with one include pointing up, and one pointing down.
TEST(FolderFloors, AnIncludeFromBelowIsFound) {
  const fs::path root = fs::temp_directory_path() / ("qorn-floors-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  fs::create_directories(root / "actions");
  fs::create_directories(root / "core/keys");
  fs::create_directories(root / "actions/tests");
  std::ofstream(root / "actions/Up.h") << "#pragma once\n#include \"vcl/Win.h\"\n#include \"core/mainwindow/MainWindow.h\"\n";
  std::ofstream(root / "core/keys/Down.h") << "#include \"actions/Up.h\"\n";
  std::ofstream(root / "actions/tests/t.cpp") << "#include \"core/program/tests/QornInstall.h\"\n";
  const std::vector<TViolation> found = violationsUnder(root);
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "actions/Up.h");
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[0].included, "core/mainwindow/MainWindow.h");
}

}  // namespace
