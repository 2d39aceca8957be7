// Workers nobody waits for start through StartDetachedWorker (vcl/Thread.h): under
// wine a detached std::thread made right after another one ended may never start.
// Read from every source file outside the tests, so a new one fails here with its
// file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> detachedThreadsUnder(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* folder : {"vcl", "controls", "services", "tenvora", "plugin-ir", "model", "core", "displays", "actions"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (relative.find("/tests/") != std::string::npos || relative.find("/fuzz/") != std::string::npos) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line)
        if (text.find(".detach()") != std::string::npos) found.push_back(relative + ":" + std::to_string(line));
    }
  }
  return found;
}

TEST(DetachedThreads, NoneInTheProgram) {
  const fs::path root = QORN_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "actions")) << root;
  for (const std::string& place : detachedThreadsUnder(root)) ADD_FAILURE() << place << " detaches a thread";
}

TEST(DetachedThreads, OneIsFound) {
  const fs::path root = fs::temp_directory_path() / ("qorn-detached-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  fs::create_directories(root / "actions/tests");
  std::ofstream(root / "actions/Worker.cpp") << "void f() {\n  std::thread([] {}).detach();\n}\n";
  std::ofstream(root / "actions/tests/t.cpp") << "void g() { std::thread([] {}).detach(); }\n";
  const std::vector<std::string> found = detachedThreadsUnder(root);
  fs::remove_all(root);
  EXPECT_EQ(found, std::vector<std::string>{"actions/Worker.cpp:2"});
}

}  // namespace
