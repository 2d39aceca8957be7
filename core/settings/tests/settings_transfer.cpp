// The settings folder packed, unpacked and moved on real folders: round trips,
// and every refused or failing change leaves each file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/settings/ImportJournal.h"
#include "core/settings/SafeFile.h"
#include "core/settings/SettingsArchive.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsTransfer.h"
#include "model/KeyRecord.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;
using qorn::testing::WriteFileBytes;

namespace {
using TTree = std::map<std::string, std::string>;  // relative path ('/') -> bytes

// Every file below the folder (temporaries included: nothing may be left behind).
TTree Snapshot(const fs::path& folder) {
  TTree tree;
  if (!fs::exists(folder)) return tree;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string rel = e.path().lexically_relative(folder).generic_string();
    tree[rel + (e.is_directory() ? "/" : "")] = e.is_directory() ? "" : ReadFileBytes(e.path());
  }
  return tree;
}

void Make(const fs::path& folder, const TTree& tree) {
  for (const auto& [rel, bytes] : tree) {
    fs::create_directories((folder / rel).parent_path());
    WriteFileBytes(folder / rel, bytes);
  }
}

std::string SettingsBytes(char fill) {
  TSettingsRecords records;
  records.Main.optmultiact = static_cast<std::uint8_t>(fill);
  return StoreSettingsFile(records);
}

struct SettingsTransfer : ::testing::Test {
  TempDir dir{"transfer"};
  fs::path settings = dir / "settings";
  fs::path other = dir / "other";
  fs::path archive = dir / "saved.vbz";
  TArchivePathCodec codec = SystemArchivePathCodec();
  TTree original = {{"stg.db", SettingsBytes(1)},
                    {"stgex.ini", "[x]\r\ny=1\r\n"},
                    {"profile.db", std::string(303 * 2, '\0')},
                    {"profiles/main.gpf", std::string(613, 'k')},
                    {"macros/m.mcr", ""},
                    {"macros/deep/n.txt", "nested"}};
  void SetUp() override {
    Make(settings, original);
    fs::create_directories(other);
  }
  void WriteArchive(const std::vector<TArchiveEntry>& entries) { WriteFileBytes(archive, StoreSettingsArchive(entries)); }
};
}  // namespace

TEST_F(SettingsTransfer, ExportThenImportGivesTheSameBytes) {
  const TTransferResult out = ExportSettingsArchive(settings, archive, codec);
  ASSERT_TRUE(out.Ok()) << static_cast<int>(out.Error);
  EXPECT_EQ(out.Files, original.size());
  const TTransferResult in = ImportSettingsArchive(archive, other, codec);
  ASSERT_TRUE(in.Ok()) << static_cast<int>(in.Error) << " " << in.Problem;
  EXPECT_EQ(Snapshot(other), Snapshot(settings));
  EXPECT_EQ(ReadFileBytes(other / "macros" / "m.mcr"), "") << "a file of length 0";
}

TEST_F(SettingsTransfer, ImportReplacesWhatTheArchiveHoldsAndKeepsTheRest) {
  WriteArchive({{"stg.db", SettingsBytes(7)}, {"macros\\new\\q.mcr", "q"}});
  ASSERT_TRUE(ImportSettingsArchive(archive, settings, codec).Ok());
  TTree expected = original;
  expected["stg.db"] = SettingsBytes(7);
  expected["macros/new/q.mcr"] = "q";
  TTree now = Snapshot(settings);
  for (auto it = now.begin(); it != now.end();) it = it->first.ends_with("/") ? now.erase(it) : std::next(it);
  EXPECT_EQ(now, expected);
}

TEST_F(SettingsTransfer, ExportLeavesOutItsOwnTargetAndTemporaries) {
  WriteFileBytes(settings / "stg.db.new", "half an import");
  WriteFileBytes(SafeFileTemporaryPath(settings / "stgex.ini"), "half a save");
  WriteFileBytes(settings / "old.vbz", "a stale archive in the folder");
  const fs::path inside = settings / "old.vbz";
  ASSERT_TRUE(ExportSettingsArchive(settings, inside, codec).Ok());
  const TArchiveReadResult read = LoadSettingsArchive(ReadFileBytes(inside));
  ASSERT_TRUE(read.Ok());
  for (const TArchiveEntry& e : read.Entries) {
    EXPECT_NE(e.Path, "old.vbz");
    EXPECT_NE(e.Path, "stg.db.new");
  }
  EXPECT_EQ(read.Entries.size(), original.size());
}

TEST_F(SettingsTransfer, ExportLeavesOutTheWallpapersBitmap) {
  // Made again from the chosen picture whenever the wallpaper changes; carried, it
  // was most of the archive.
  WriteFileBytes(settings / "tempdw.bmp", std::string(4096, 'B'));
  WriteFileBytes(settings / "macros" / "tempdw.bmp", "a file of the user's that only shares the name");
  ASSERT_TRUE(ExportSettingsArchive(settings, archive, codec).Ok());
  const TArchiveReadResult read = LoadSettingsArchive(ReadFileBytes(archive));
  ASSERT_TRUE(read.Ok());
  std::set<std::string> paths;
  for (const TArchiveEntry& e : read.Entries) paths.insert(e.Path);
  EXPECT_FALSE(paths.contains("tempdw.bmp"));
  EXPECT_TRUE(paths.contains("macros\\tempdw.bmp"));
  EXPECT_EQ(read.Entries.size(), original.size() + 1);
}

TEST_F(SettingsTransfer, ArchivesBeyondWhatASettingsFolderHoldsAreRefusedUnread) {
  std::vector<TArchiveEntry> many;
  for (std::size_t i = 0; i <= MaxSettingsArchiveFiles; ++i) many.push_back({"m\\" + std::to_string(i), "x"});
  std::string countOnly(4, '\0');
  countOnly[3] = 0x01;  // 16 million files said, none there
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"one file more than the bound", [&] { WriteArchive(many); }},
      {"a count of millions before anything else", [&] { WriteFileBytes(archive, countOnly); }},
      {"a file larger than the bound (never read: sparse)",
       [&] {
         WriteFileBytes(archive, StoreSettingsArchive({{"stg.db", SettingsBytes(3)}}));
         fs::resize_file(archive, MaxSettingsArchiveBytes + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const TTree before = Snapshot(settings);
    EXPECT_EQ(ImportSettingsArchive(archive, settings, codec).Error, TTransferError::teTooLarge);
    EXPECT_EQ(Snapshot(settings), before);
  }
  // The export writes nothing an import would refuse.
  for (std::size_t i = 0; i < MaxSettingsArchiveFiles; ++i) WriteFileBytes(settings / std::to_string(i), "");
  EXPECT_EQ(ExportSettingsArchive(settings, dir / "big.vbz", codec).Error, TTransferError::teTooLarge);
  EXPECT_FALSE(fs::exists(dir / "big.vbz"));
}

TEST_F(SettingsTransfer, AnImportAskedToStopBeforeItsFilesTakeTheirPlacesChangesNothing) {
  WriteArchive({{"stg.db", SettingsBytes(4)}, {"profiles\\new\\x.txt", "x"}, {"macros\\m.mcr", "m"}});
  const TTree before = Snapshot(settings);
  int asked = 0;
  TTransferControl control;
  control.StopRequested = [&] { return ++asked == 3; };
  const TTransferResult r = ImportSettingsArchive(archive, settings, codec, IsAcceptableSettingsFile, control);
  EXPECT_EQ(r.Error, TTransferError::teStopped);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Snapshot(settings), before) << "the written files, the new folder and the journal are gone";
}

TEST_F(SettingsTransfer, AnEmptyFolderWritesNoArchive) {
  const fs::path empty = dir / "empty";
  fs::create_directories(empty / "macros");
  EXPECT_EQ(ExportSettingsArchive(empty, archive, codec).Error, TTransferError::teNothingToExport);
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(SettingsTransfer, RefusedArchivesChangeNothingAnywhere) {
  struct Case {
    const char* what;
    std::string bytes;
    TTransferError error;
  };
  const std::string good = StoreSettingsArchive({{"stg.db", SettingsBytes(9)}, {"macros\\a.mcr", "a"}});
  std::string cut = good.substr(0, good.size() - 1);
  const Case cases[] = {
      {"a path out of the folder after a good file",
       StoreSettingsArchive({{"stg.db", SettingsBytes(9)}, {"..\\outside.txt", "x"}}), TTransferError::teDamaged},
      {"an absolute path", StoreSettingsArchive({{"C:\\x.txt", "x"}}), TTransferError::teDamaged},
      {"cut short", cut, TTransferError::teDamaged},
      {"a damaged stg.db", StoreSettingsArchive({{"macros\\a.mcr", "a"}, {"stg.db", "Stg v0.1 but short"}}),
       TTransferError::teRefused},
      {"a profile of half a binding", StoreSettingsArchive({{"profiles\\p.gpf", std::string(100, 'k')}}),
       TTransferError::teRefused},
      {"a profile whose name is not one", StoreSettingsArchive({{"profiles\\aux.gpf", ""}}), TTransferError::teDamaged},
      {"a profile table of half an entry", StoreSettingsArchive({{"profile.db", std::string(400, '\0')}}),
       TTransferError::teRefused},
      {"a file where a folder stands", StoreSettingsArchive({{"macros\\a.mcr", "a"}, {"macros\\deep", "x"}}),
       TTransferError::teCannotWrite},
      {"a folder where a file stands", StoreSettingsArchive({{"stgex.ini\\x", "x"}}), TTransferError::teCannotWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(archive, c.bytes);
    const TTree withArchive = Snapshot(dir.path());
    const TTransferResult r = ImportSettingsArchive(archive, settings, codec);
    EXPECT_EQ(r.Error, c.error);
    EXPECT_EQ(Snapshot(dir.path()), withArchive);
  }
}

TEST_F(SettingsTransfer, AFileThatCannotBeReplacedPutsEveryFileBack) {
  // The last file's old copy cannot step aside (a folder stands where it would go),
  // after the files before it have already taken their places: they must go back.
  WriteFileBytes(settings / "macros" / "z.mcr", "old z");
  fs::create_directories(settings / "macros" / "z.mcr.qorn-old");
  WriteFileBytes(settings / "macros" / "z.mcr.qorn-old" / "inside", "keeps the folder");
  WriteArchive({{"stg.db", SettingsBytes(5)}, {"profiles\\main.gpf", std::string(613 * 2, 'n')},
                {"macros\\new\\y.mcr", "y"}, {"macros\\z.mcr", "z"}});
  const TTree before = Snapshot(settings);
  const TTransferResult r = ImportSettingsArchive(archive, settings, codec);
  EXPECT_EQ(r.Error, TTransferError::teCannotWrite);
  EXPECT_EQ(r.Problem, settings / "macros" / "z.mcr");
  EXPECT_EQ(Snapshot(settings), before);
}

TEST_F(SettingsTransfer, MoveCarriesEveryFileAndBackAgain) {
  WriteFileBytes(other / "stg.db", "an older file in the target is replaced");
  const TTransferResult there = MoveSettingsFolder(settings, other);
  ASSERT_TRUE(there.Ok()) << static_cast<int>(there.Error) << there.Problem;
  TTree moved = Snapshot(other);
  for (auto it = moved.begin(); it != moved.end();) it = it->first.ends_with("/") ? moved.erase(it) : std::next(it);
  EXPECT_EQ(moved, original);
  EXPECT_EQ(Snapshot(settings), TTree{}) << "the old folder is left empty";
  ASSERT_TRUE(MoveSettingsFolder(other, settings).Ok());
  TTree back = Snapshot(settings);
  for (auto it = back.begin(); it != back.end();) it = it->first.ends_with("/") ? back.erase(it) : std::next(it);
  EXPECT_EQ(back, original);
}

TEST_F(SettingsTransfer, MoveIntoItselfIsRefused) {
  const TTree before = Snapshot(dir.path());
  EXPECT_EQ(MoveSettingsFolder(settings, settings / "sub").Error, TTransferError::teSameFolder);
  EXPECT_EQ(MoveSettingsFolder(settings, settings).Error, TTransferError::teSameFolder);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(SettingsTransfer, AMoveThatCannotWriteLeavesBothFolders) {
  // A file of the source where the target needs a folder.
  WriteFileBytes(other / "macros", "a file named like a folder");
  const TTree before = Snapshot(dir.path());
  EXPECT_EQ(MoveSettingsFolder(settings, other).Error, TTransferError::teCannotWrite);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(SettingsTransfer, AnImportNoteThatIsNotOneIsLeftWithEveryFileAsItIs) {
  // A note edited or cut short must not make a start move files, least of all
  // outside the settings folder.
  WriteFileBytes(other / "outside.new", "not ours");
  WriteFileBytes(settings / "stg.db.new", "a half save");
  const std::string digest(64, 'a');
  const std::string cases[] = {
      "qorn-import 1\nstate commit\nfile ../other/outside\n",
      "qorn-import 1\nstate commit\nfile stg.db",  // cut before its line ended
      "qorn-import 2\nstate commit\nfile stg.db\n",  // no size and digest
      "qorn-import 2\nstate commit\nfile 11 " + digest.substr(1) + " stg.db\n",
      "qorn-import 2\nstate commit\nfile 11 " + std::string(64, 'A') + " stg.db\n",
      "qorn-import 2\nstate commit\nfile x1 " + digest + " stg.db\n",
      "qorn-import 2\nstate commit\nfile 99999999999999999999 " + digest + " stg.db\n",
      "qorn-import 3\nstate commit\n",
      "qorn-import 1\nstate done\nfile stg.db\n",
  };
  for (const std::string& note : cases) {
    SCOPED_TRACE(note);
    WriteFileBytes(settings / "import.qorn-journal", note);
    const TTree before = Snapshot(dir.path());
    EXPECT_EQ(RecoverUnfinishedImport(settings), TImportRecovery::irUnreadable);
    EXPECT_EQ(Snapshot(dir.path()), before);
  }
  fs::remove(settings / "import.qorn-journal");
  EXPECT_EQ(RecoverUnfinishedImport(settings), TImportRecovery::irNone);
}

namespace {
// An import that was ended once its note had turned to "commit": the archive's
// files named in the note with what they hold, each one's new bytes beside its
// target.
struct ImportEndedAtCommit : SettingsTransfer {
  const std::map<std::string, std::string> archived = {{"stg.db", SettingsBytes(2)}, {"stgex.ini", "[x]\r\ny=2\r\n"}};
  TImportJournal journal;

  void SetUp() override {
    SettingsTransfer::SetUp();
    journal = {};
    journal.State = TJournalState::jsCommit;
    for (const auto& [file, bytes] : archived) {
      journal.Files.push_back(file);
      journal.Marks.push_back(MarkOf(bytes));
      WriteFileBytes(ImportTemporaryPath(settings / file), bytes);
    }
  }
  void WriteJournal() { ASSERT_TRUE(WriteImportJournal(settings, journal)); }
  TTree AsTheArchive() const {
    TTree t = original;
    for (const auto& [file, bytes] : archived) t[file] = bytes;
    return t;
  }
};
}  // namespace

TEST_F(ImportEndedAtCommit, FilesShownToBeTheImportsAreFinished) {
  // "stg.db" had turned (its old copy aside), "stgex.ini" still waits beside its target.
  fs::rename(settings / "stg.db", AsidePath(settings / "stg.db"));
  fs::rename(ImportTemporaryPath(settings / "stg.db"), settings / "stg.db");
  WriteJournal();
  EXPECT_EQ(RecoverUnfinishedImport(settings), TImportRecovery::irFinished);
  TTree now = Snapshot(settings);
  for (auto it = now.begin(); it != now.end();) it = it->first.ends_with("/") ? now.erase(it) : std::next(it);
  EXPECT_EQ(now, AsTheArchive());
}

// A file the note names that is neither beside its target nor in place as the note
// says: the import is not said to be finished, and nothing moves.
TEST_F(ImportEndedAtCommit, AFileNotShownToBeTheImportsLeavesEveryFileAsItIs) {
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"its new file removed (a check of the folder took its name)",
       [&] { fs::remove(ImportTemporaryPath(settings / "stg.db")); }},
      {"its new file written over (a save took its name)",
       [&] { WriteFileBytes(ImportTemporaryPath(settings / "stg.db"), SettingsBytes(3)); }},
      {"in place, then saved over", [&] {
         fs::rename(ImportTemporaryPath(settings / "stg.db"), settings / "stg.db");
         WriteFileBytes(settings / "stg.db", SettingsBytes(3));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    SetUp();
    c.make();
    WriteJournal();
    const TTree before = Snapshot(settings);
    EXPECT_EQ(RecoverUnfinishedImport(settings), TImportRecovery::irUnproven);
    EXPECT_EQ(Snapshot(settings), before);
  }
}

// A note of an older Qorn names the files alone: the import is finished only while
// every new file still waits beside its target.
TEST_F(ImportEndedAtCommit, AnOlderNoteIsFinishedOnlyWithEveryNewFileThere) {
  journal.Marks.clear();
  WriteJournal();
  ASSERT_TRUE(ReadFileBytes(settings / ImportJournalFileName).starts_with("qorn-import 1\n"));
  EXPECT_EQ(RecoverUnfinishedImport(settings), TImportRecovery::irFinished);
  TTree now = Snapshot(settings);
  for (auto it = now.begin(); it != now.end();) it = it->first.ends_with("/") ? now.erase(it) : std::next(it);
  EXPECT_EQ(now, AsTheArchive());

  fs::remove_all(settings);
  SetUp();
  journal.Marks.clear();
  fs::remove(ImportTemporaryPath(settings / "stgex.ini"));
  WriteJournal();
  const TTree before = Snapshot(settings);
  EXPECT_EQ(RecoverUnfinishedImport(settings), TImportRecovery::irUnproven);
  EXPECT_EQ(Snapshot(settings), before);
}

TEST_F(ImportEndedAtCommit, TheNoteKeepsWhatEachFileHolds) {
  const auto back = LoadImportJournal(StoreImportJournal(journal));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Files, journal.Files);
  EXPECT_EQ(back->Marks, journal.Marks);
  EXPECT_EQ(MarkOf("abc").Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(MarkOf("abc").Size, 3u);
}
