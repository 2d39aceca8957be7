// What Qorn.exe takes from its environment is a test's switch (vcl/TestSwitches.h,
// read only under wine, where the tests run) or named here with why a user's
// environment may hold it: a switch a user's Qorn read by mistake could answer a
// box unseen or send the autorun value elsewhere. Read from every source file
// outside the tests, so a new read fails here with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The places that may read the environment, each with its reason.
const std::set<std::string> allowed = {
    "vcl/TestSwitches.win.cpp",      // the tests' switches, read only under wine
    "core/utils/myUtils.win.cpp",    // %NAME% in the user's own paths, as the shell expands them
    "plugin-ir/library/Ranlowe.cpp",  // the LIRC port on loopback and the pace of reconnects
};

std::vector<std::string> environmentReadsUnder(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* folder : {"vcl", "controls", "services", "tenvora", "plugin-ir", "model", "core", "displays", "actions"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (relative.find("/tests/") != std::string::npos || relative.find("/fuzz/") != std::string::npos) continue;
      if (allowed.count(relative)) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line)
        if (text.rfind("#undef", 0) != 0)  // a header taking the A/W macro away reads nothing
          for (const char* call : {"GetEnvironmentVariable", "getenv(", "_wgetenv", "GetEnvironmentStrings"})
            if (text.find(call) != std::string::npos) found.push_back(relative + ":" + std::to_string(line));
    }
  }
  return found;
}

TEST(EnvironmentReads, OnlyTestSwitchesAndTheNamedPlaces) {
  const fs::path root = QORN_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "actions")) << root;
  for (const std::string& place : environmentReadsUnder(root))
    ADD_FAILURE() << place << " reads the environment: through TestSwitch, or named with its reason";
}

TEST(EnvironmentReads, OneIsFound) {
  const fs::path root =
      fs::temp_directory_path() / ("qorn-environment-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  fs::create_directories(root / "core/utils/tests");
  std::ofstream(root / "core/utils/Seam.win.cpp") << "void f() {\n  GetEnvironmentVariableW(L\"X\", b, 9);\n}\n";
  std::ofstream(root / "core/utils/tests/t.cpp") << "void g() { getenv(\"X\"); }\n";
  const std::vector<std::string> found = environmentReadsUnder(root);
  fs::remove_all(root);
  EXPECT_EQ(found, std::vector<std::string>{"core/utils/Seam.win.cpp:2"});
}

}  // namespace
