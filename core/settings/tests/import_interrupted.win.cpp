// An import ended by the system half-way (the process killed between any two of
// its changes on the disk): the next start settles what it left, so the folder is
// exactly as before the import or exactly what the archive makes of it, with no
// temporary, old copy or note left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "core/settings/ImportJournal.h"
#include "core/settings/SettingsArchive.h"
#include "core/settings/SettingsFile.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;
using qorn::testing::WriteFileBytes;

namespace {
using TTree = std::map<std::string, std::string>;  // relative path ('/', folders end in '/') -> bytes

TTree Snapshot(const fs::path& folder) {
  TTree tree;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string rel = e.path().lexically_relative(folder).generic_string();
    tree[rel + (e.is_directory() ? "/" : "")] = e.is_directory() ? "" : ReadFileBytes(e.path());
  }
  return tree;
}

std::string Differences(const TTree& a, const TTree& b) {
  std::string out;
  for (const auto& [path, bytes] : a)
    if (!b.contains(path) || b.at(path) != bytes) out += " " + path;
  for (const auto& [path, bytes] : b)
    if (!a.contains(path)) out += " +" + path;
  return out;
}

std::string SettingsBytes(char fill) {
  TSettingsRecords records;
  records.Main.optmultiact = static_cast<std::uint8_t>(fill);
  return StoreSettingsFile(records);
}

const TTree Original = {{"stg.db", SettingsBytes(1)},
                        {"stgex.ini", "[QornMain]\r\nIgnoredPrograms=C:\\notepad.exe\r\n"},
                        {"macros/", ""},
                        {"macros/quick.mcr", "old macro"},
                        {"profiles/", ""}};
// Two files replaced, one in a folder the import makes, one in a folder there.
const std::vector<TArchiveEntry> Archive = {{"stg.db", SettingsBytes(2)},
                                            {"stgex.ini", "[QornMain]\r\nIgnoredPrograms=\r\n"},
                                            {"skins\\dark\\config.skin", "skin"},
                                            {"profiles\\notes.txt", "notes"}};
TTree Imported() {
  TTree t = Original;
  t["stg.db"] = SettingsBytes(2);
  t["stgex.ini"] = "[QornMain]\r\nIgnoredPrograms=\r\n";
  t["skins/"] = "";
  t["skins/dark/"] = "";
  t["skins/dark/config.skin"] = "skin";
  t["profiles/notes.txt"] = "notes";
  return t;
}

void Make(const fs::path& folder, const TTree& tree) {
  for (const auto& [rel, bytes] : tree)
    if (rel.ends_with("/"))
      fs::create_directories(folder / rel);
    else
      WriteFileBytes(folder / rel, bytes);
}
}  // namespace

TEST(InterruptedImport, EndedAtEveryStepTheNextStartLeavesTheFolderAsBeforeOrAsTheArchive) {
  const fs::path tool = fs::path(QORN_BINARY_DIR) / "bin" / "interrupted_import.exe";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  const TTree imported = Imported();
  int asBefore = 0, asArchive = 0;
  bool ranToItsEnd = false;
  for (int step = 1; step < 100 && !ranToItsEnd; ++step) {
    SCOPED_TRACE("ended after change " + std::to_string(step));
    TempDir dir("interrupted");
    const fs::path folder = dir / "settings";
    const fs::path archive = dir / "saved.vbz";
    fs::create_directories(folder);
    Make(folder, Original);
    WriteFileBytes(archive, StoreSettingsArchive(Archive));
    qorn::testing::Process import(
        tool, L"\"" + archive.wstring() + L"\" \"" + folder.wstring() + L"\" " + std::to_wstring(step));
    const long code = import.wait(60s);
    ASSERT_TRUE(code == 0 || code == 9) << "exit code " << code;
    ranToItsEnd = code == 0;
    if (!ranToItsEnd) {
      EXPECT_TRUE(fs::exists(folder / ImportJournalFileName)) << "an import under way keeps its note";
      EXPECT_NE(SettleUnfinishedImport(folder).Outcome, TImportRecovery::irNone);
    }
    EXPECT_EQ(SettleUnfinishedImport(folder).Outcome, TImportRecovery::irNone) << "settled once";
    const TTree now = Snapshot(folder);
    if (now == Original)
      ++asBefore;
    else if (now == imported)
      ++asArchive;
    else
      ADD_FAILURE() << "a mixed folder; against before:" << Differences(Original, now)
                    << "; against the archive:" << Differences(imported, now);
  }
  EXPECT_TRUE(ranToItsEnd);
  EXPECT_GT(asBefore, 0) << "some ends are undone";
  EXPECT_GT(asArchive, 1) << "some ends are finished";
}
