// The settings records have one owner, the settings store (core/settings): no
// source outside core/settings names the records by a global of their own, and
// none comes back under the old names. Read from every C++ source, tests included,
// so a line that names one fails here with its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names the records and their parts once had as globals. A member of that name
// (after "." or "->") is another thing.
const char* const RecordGlobals[] = {"SettingsRecords", "MainSettings", "PopupSettings", "StringSettings",
                                     "ColorSettings",   "FontSlots",    "HotKeySettings"};
const std::regex RecordGlobal(
    R"((^|[^.>\w])(SettingsRecords|MainSettings|PopupSettings|StringSettings|ColorSettings|FontSlots|HotKeySettings)\b)");

// The line names one (the plain search first: the expression is slow on every line).
bool namesOne(const std::string& text, std::smatch& m) {
  for (const char* name : RecordGlobals)
    if (text.find(name) != std::string::npos) return std::regex_search(text, m, RecordGlobal);
  return false;
}

// What is not source, or is the owner's.
bool leftOut(const std::string& relative) {
  return relative.rfind("build/", 0) == 0 || relative.rfind(".git/", 0) == 0 ||
         relative.rfind("core/settings/", 0) == 0 || relative == "testing/tests/settings_owner.cpp";
}

struct TNaming {
  std::string file;
  int line;
  std::string name;
};

std::vector<TNaming> namingsUnder(const fs::path& root) {
  std::vector<TNaming> found;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), root).generic_string();
    if (it->is_directory() && leftOut(relative + "/")) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp") || leftOut(relative)) continue;
    std::ifstream in(it->path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (namesOne(text, m)) found.push_back({relative, line, m[2].str()});
    }
  }
  return found;
}

TEST(SettingsOwner, NoLineOutsideTheSettingsNamesARecordGlobal) {
  const fs::path root = QORN_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "core/settings/SettingsStore.h")) << root;
  for (const TNaming& n : namingsUnder(root))
    ADD_FAILURE() << n.file << ":" << n.line << " names " << n.name << "; ask the settings store for its records";
}

// The check itself: the owner's folder may name them, a member of that name is no
// global, a type's name is none, and a use elsewhere is found with its line.
TEST(SettingsOwner, ANamingOutsideTheOwnerIsFound) {
  const fs::path root =
      fs::temp_directory_path() / ("qorn-settings-owner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  fs::create_directories(root / "core/settings");
  fs::create_directories(root / "displays/tests");
  fs::create_directories(root / "build/windows");
  std::ofstream(root / "core/settings/Owner.cpp") << "TSettingsRecords SettingsRecords;\n";
  std::ofstream(root / "build/windows/Copy.cpp") << "int x = MainSettings.osdtr;\n";
  std::ofstream(root / "displays/Look.h") << "struct TLook {\n  TMainSettings Options;\n};\n"
                                          << "int a = look.FontSlots + look->FontSlots;\n"
                                          << "int b = MainSettings.osdtr;\n";
  std::ofstream(root / "displays/tests/t.cpp") << "\n\n  HotKeySettings = {};\n";
  const std::vector<TNaming> found = namingsUnder(root);
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 2u);
  std::vector<std::string> where;
  for (const TNaming& n : found) where.push_back(n.file + ":" + std::to_string(n.line) + " " + n.name);
  std::sort(where.begin(), where.end());
  EXPECT_EQ(where,
            (std::vector<std::string>{"displays/Look.h:5 MainSettings", "displays/tests/t.cpp:3 HotKeySettings"}));
}

}  // namespace
