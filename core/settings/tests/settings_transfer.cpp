// The settings folder packed, unpacked and moved on real folders: round trips,
// and every refused or failing change leaves each file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/settings/ImportJournal.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SettingsArchive.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsTransfer.h"
#include "model/KeyRecord.h"
#include "testing/SymbolicLink.h"
#include "testing/TempDir.h"

#ifdef _WIN32
#include "vcl/Win.h"
#endif

namespace fs = std::filesystem;
using qorn::testing::MakeSymbolicLink;
using qorn::testing::ReadFileBytes;
using qorn::testing::RemoveLinkName;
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

// What differs between two trees, by path: "-" gone, "~" changed, "+" new.
std::string Differences(const TTree& before, const TTree& after) {
  std::string out;
  for (const auto& [path, bytes] : before)
    if (!after.contains(path)) out += " -" + path;
    else if (after.at(path) != bytes) out += " ~" + path;
  for (const auto& [path, bytes] : after)
    if (!before.contains(path)) out += " +" + path;
  return out;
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
  std::string tooMany = "qorn-import 1\nstate commit\n";
  for (std::size_t i = 0; i <= MaxSettingsArchiveFiles; ++i) tooMany += "file f" + std::to_string(i) + "\n";
  const std::string cases[] = {
      tooMany,  // more files than an import writes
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
    EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irUnreadable);
    EXPECT_EQ(Snapshot(dir.path()), before);
  }
  fs::remove(settings / "import.qorn-journal");
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irNone);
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
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irFinished);
  TTree now = Snapshot(settings);
  for (auto it = now.begin(); it != now.end();) it = it->first.ends_with("/") ? now.erase(it) : std::next(it);
  EXPECT_EQ(now, AsTheArchive());
}

// A file the note names that is neither beside its target nor in place as the note
// says: the import is not said to be finished, and no file of the user's moves
// (none had stepped aside); the note goes, the import's files stay, named.
TEST_F(ImportEndedAtCommit, AFileNotShownToBeTheImportsMovesNoFileOfTheUsers) {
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
    TTree expected = Snapshot(settings);
    expected.erase("import.qorn-journal");
    // A new file that holds what the import wrote is its own, not in force: it goes.
    // Any other is named.
    std::vector<fs::path> left;
    for (const auto& [file, bytes] : archived) {
      const std::string temporary = file + ".new";
      if (!expected.contains(temporary)) continue;
      if (expected.at(temporary) == bytes) expected.erase(temporary);
      else left.push_back(temporary);
    }
    const TImportSettling settled = SettleUnfinishedImport(settings);
    EXPECT_EQ(settled.Outcome, TImportRecovery::irUnproven);
    EXPECT_EQ(settled.Left, left);
    EXPECT_TRUE(Snapshot(settings) == expected) << Differences(expected, Snapshot(settings));
  }
}

// A note of an older Qorn names the files alone: the import is finished only while
// every new file still waits beside its target.
TEST_F(ImportEndedAtCommit, AnOlderNoteIsFinishedOnlyWithEveryNewFileThere) {
  journal.Marks.clear();
  WriteJournal();
  ASSERT_TRUE(ReadFileBytes(settings / ImportJournalFileName).starts_with("qorn-import 1\n"));
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irFinished);
  TTree now = Snapshot(settings);
  for (auto it = now.begin(); it != now.end();) it = it->first.ends_with("/") ? now.erase(it) : std::next(it);
  EXPECT_EQ(now, AsTheArchive());

  fs::remove_all(settings);
  SetUp();
  journal.Marks.clear();
  fs::remove(ImportTemporaryPath(settings / "stgex.ini"));
  WriteJournal();
  TTree expected = Snapshot(settings);
  expected.erase("import.qorn-journal");
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irUnproven);
  EXPECT_TRUE(Snapshot(settings) == expected) << Differences(expected, Snapshot(settings));
}

TEST_F(ImportEndedAtCommit, TheNoteKeepsWhatEachFileHolds) {
  const auto back = LoadImportJournal(StoreImportJournal(journal));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Files, journal.Files);
  EXPECT_EQ(back->Marks, journal.Marks);
  EXPECT_EQ(MarkOf("abc").Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(MarkOf("abc").Size, 3u);
}

namespace {
// A name as the archive holds it on this system (the system code page on Windows).
std::string ArchiveName(const SettingsTransfer& t, const char8_t* path) {
  const auto name = t.codec.ToArchive(fs::path(path));
  return name ? *name : std::string();
}

// The short name the system gives a long one, made in a folder of its own (a
// system without short names: the one NTFS would give).
std::string ShortName(const fs::path& scratch, const std::string& longName, const std::string& ntfs) {
#ifdef _WIN32
  (void)ntfs;
  fs::create_directories(scratch);
  WriteFileBytes(scratch / longName, "");
  wchar_t shortPath[MAX_PATH] = {};
  if (GetShortPathNameW((scratch / longName).c_str(), shortPath, MAX_PATH) == 0) return {};
  return fs::path(shortPath).filename().string();
#else
  (void)scratch;
  (void)longName;
  return ntfs;
#endif
}
}  // namespace

// Two names Windows takes for one file (letters beyond ASCII that differ in case
// alone, a long name and the short name the system gives it): the archive is
// refused as it is and no file changes, the user's above all.
TEST_F(SettingsTransfer, TwoNamesOfOneFileRefuseTheArchiveAndChangeNoFile) {
  const std::string longShort = ShortName(dir / "scratch", "longfilename.mcr", "LONGFI~1.MCR");
  const std::string folderShort = ShortName(dir / "scratch", "longfoldername", "LONGFO~1");
  // The short names of the import's own files (wine's are made of a hash of the long name).
  const std::string journalShort = ShortName(dir / "scratch", "import.qorn-journal", "IMPORT~1.QOR");
  const std::string oldCopyShort = ShortName(dir / "scratch", "stgex.ini.qorn-old", "STGEX~1.QOR");
  const std::string saveShort = ShortName(dir / "scratch", "stg.db.qorn-save", "STGDB~1.QOR");
  const std::string newShort = ShortName(dir / "scratch", "m.mcr.new", "MMCR~1.NEW");
  fs::remove_all(dir / "scratch");
  for (const std::string* name : {&longShort, &folderShort, &journalShort, &oldCopyShort, &saveShort, &newShort})
    ASSERT_NE(name->find('~'), std::string::npos) << *name;
  WriteFileBytes(settings / fs::path(u8"macros/\u00e9.mcr"), "the user's macro");
  WriteFileBytes(settings / fs::path(u8"profiles/\u00e9t\u00e9.gpf"), std::string(613, 'u'));
  const struct {
    const char* what;
    std::vector<TArchiveEntry> entries;
  } cases[] = {
      {"macros, capital first",
       {{ArchiveName(*this, u8"macros\\\u00c9.mcr"), "capital"},
        {ArchiveName(*this, u8"macros\\\u00e9.mcr"), "small"}}},
      {"macros, small first",
       {{ArchiveName(*this, u8"macros\\\u00e9.mcr"), "small"},
        {ArchiveName(*this, u8"macros\\\u00c9.mcr"), "capital"}}},
      {"the same bytes under both names",
       {{ArchiveName(*this, u8"macros\\\u00c9.mcr"), "same"}, {ArchiveName(*this, u8"macros\\\u00e9.mcr"), "same"}}},
      {"profiles",
       {{ArchiveName(*this, u8"profiles\\\u00c9t\u00e9.gpf"), std::string(613, 'a')},
        {ArchiveName(*this, u8"profiles\\\u00e9t\u00e9.gpf"), std::string(613 * 2, 'b')}}},
      {"a file where another name of it needs a folder",
       {{ArchiveName(*this, u8"macros\\\u00c9"), "file"}, {ArchiveName(*this, u8"macros\\\u00e9\\x.mcr"), "in it"}}},
      {"a long name, then its short name", {{"macros\\longfilename.mcr", "long"}, {"macros\\" + longShort, "short"}}},
      {"a short name, then its long name", {{"macros\\" + longShort, "short"}, {"macros\\longfilename.mcr", "long"}}},
      {"a folder under its short name", {{"longfoldername\\a.mcr", "long"}, {folderShort + "\\A.MCR", "short"}}},
      {"the journal's own name, in capitals", {{"stg.db", SettingsBytes(6)}, {"IMPORT.QORN-JOURNAL", "x"}}},
      {"an import's temporary of another file, in capitals", {{"STGEX.INI.NEW", "x"}, {"stgex.ini", "[x]\r\n"}}},
      {"the journal's short name", {{"stg.db", SettingsBytes(6)}, {journalShort, "x"}}},
      {"another file's old copy's short name", {{"stgex.ini", "[x]\r\n"}, {oldCopyShort, "x"}}},
      {"another file's save temporary's short name", {{saveShort, "x"}, {"stg.db", SettingsBytes(6)}}},
      {"a folder named as another file's temporary", {{"macros\\m.mcr", "m"}, {"macros\\M.MCR.NEW\\x.mcr", "x"}}},
      {"a folder named as another file's temporary, short",
       {{"macros\\m.mcr", "m"}, {"macros\\" + newShort + "\\x.mcr", "x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const TArchiveEntry& e : c.entries) ASSERT_FALSE(e.Path.empty()) << "a name this system cannot hold";
    WriteArchive(c.entries);
    const TTree before = Snapshot(dir.path());
    const TTransferResult r = ImportSettingsArchive(archive, settings, codec);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(Snapshot(dir.path()) == before) << Differences(before, Snapshot(dir.path()));
  }
}

// A file that appears in the way while the files take their places (another
// program, another name of a file the import put in place just before): the import
// stops and every file, the ones already in place too, is as it was.
TEST_F(SettingsTransfer, AFileInTheWayHalfWayPutsEveryFileBack) {
  WriteFileBytes(settings / "macros" / "z.mcr", "old z");
  WriteArchive({{"stg.db", SettingsBytes(5)},
                {"profiles\\main.gpf", std::string(613 * 2, 'n')},
                {"macros\\new\\y.mcr", "y"},
                {"macros\\z.mcr", "z"}});
  const TTree before = Snapshot(settings);
  TTransferControl control;
  // Once the first file is in place, something stands where z.mcr's old copy would go.
  control.Stepped = [&] {
    if (fs::exists(settings / "stg.db.qorn-old") && !fs::exists(settings / "macros" / "z.mcr.qorn-old"))
      WriteFileBytes(settings / "macros" / "z.mcr.qorn-old", "not the import's");
  };
  const TTransferResult r = ImportSettingsArchive(archive, settings, codec, IsAcceptableSettingsFile, control);
  EXPECT_EQ(r.Error, TTransferError::teCannotWrite);
  EXPECT_EQ(r.Problem, settings / "macros" / "z.mcr");
  TTree expected = before;
  expected["macros/z.mcr.qorn-old"] = "not the import's";
  EXPECT_TRUE(Snapshot(settings) == expected) << Differences(expected, Snapshot(settings));
}

// The name a target's old copy steps aside to, or its new file is written to, taken
// before the import begins (an earlier import's copy of the user's file, a file of
// the user's, a folder): nothing is the import's to remove there, so it stops before
// any file changes, and says where.
TEST_F(SettingsTransfer, AnOldCopysNameTakenBeforehandStopsTheImportBeforeItBegins) {
  const struct {
    const char* what;
    std::function<void()> make;
    fs::path taken;
  } cases[] = {
      {"an earlier import's old copy", [&] { WriteFileBytes(settings / "stg.db.qorn-old", "an earlier stg.db"); },
       settings / "stg.db.qorn-old"},
      {"a file named as the new file of a target", [&] { WriteFileBytes(settings / "stg.db.new", "the user's"); },
       settings / "stg.db.new"},

      {"a folder, after the files before it",
       [&] {
         WriteFileBytes(settings / "macros" / "z.mcr", "old z");
         fs::create_directories(settings / "macros" / "z.mcr.qorn-old");
         WriteFileBytes(settings / "macros" / "z.mcr.qorn-old" / "inside", "keeps the folder");
       },
       settings / "macros" / "z.mcr.qorn-old"},
  };
  WriteArchive({{"stg.db", SettingsBytes(5)},
                {"profiles\\main.gpf", std::string(613 * 2, 'n')},
                {"macros\\new\\y.mcr", "y"},
                {"macros\\z.mcr", "z"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    SetUp();
    c.make();
    const TTree before = Snapshot(settings);
    const TTransferResult r = ImportSettingsArchive(archive, settings, codec);
    EXPECT_EQ(r.Error, TTransferError::teInTheWay);
    EXPECT_EQ(r.Problem, c.taken);
    EXPECT_TRUE(Snapshot(settings) == before) << Differences(before, Snapshot(settings));
  }
}

// A note naming one file twice (under names Windows takes for one: by case, with a
// dot or blank at the end, a long name and its short one) is no note of an
// import's: the start moves nothing, and the user's old file stays.
TEST_F(ImportEndedAtCommit, ANoteNamingAFileTwiceIsOneItCannotRead) {
  const std::string bytes = SettingsBytes(2);
  const struct {
    const char* what;
    fs::path second;
  } cases[] = {
      {"the same name", "stg.db"},
      {"in capitals", "STG.DB"},
      {"ending in a dot", "stg.db."},
      {"ending in a blank", "stg.db "},
      {"a short name of another", fs::path(ShortName(dir / "scratch", "longfilename.ini", "LONGFI~1.INI"))},
      // A start would take the note itself for that file, and move it aside.
      {"the note's own short name", fs::path(ShortName(dir / "scratch", "import.qorn-journal", "IMPORT~1.QOR"))}};
  fs::remove_all(dir / "scratch");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    SetUp();
    // A long name the short one may be.
    journal.Files.push_back("longfilename.ini");
    journal.Marks.push_back(MarkOf(bytes));
    WriteFileBytes(ImportTemporaryPath(settings / "longfilename.ini"), bytes);
    journal.Files.push_back(c.second);
    journal.Marks.push_back(MarkOf(bytes));
    // The second name's new file waits too (on Windows it is the first one's).
    if (!fs::exists(ImportTemporaryPath(settings / c.second)))
      WriteFileBytes(ImportTemporaryPath(settings / c.second), bytes);
    WriteJournal();
    const TTree before = Snapshot(settings);
    EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irUnreadable);
    EXPECT_TRUE(Snapshot(settings) == before) << Differences(before, Snapshot(settings));
  }
}

// A note in the state "prepare" removes the import's new files and the folders it
// made, and only those: a folder line naming a file, or a folder with files in it,
// leaves them.
TEST_F(SettingsTransfer, AnUndoneImportRemovesOnlyEmptyFoldersItNames) {
  fs::create_directories(settings / "skins" / "dark");
  WriteFileBytes(settings / "profiles" / "notes.txt.new", "the import's");
  TImportJournal note;
  note.State = TJournalState::jsPrepare;
  note.Files = {"profiles/notes.txt"};
  note.Marks = {MarkOf("the import's")};
  note.Folders = {"skins", "skins/dark", "macros/m.mcr", "stg.db", "macros/deep"};
  ASSERT_TRUE(WriteImportJournal(settings, note));
  TTree expected = Snapshot(settings);
  expected.erase("profiles/notes.txt.new");
  expected.erase("skins/");
  expected.erase("skins/dark/");
  expected.erase("import.qorn-journal");
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irUndone);
  EXPECT_TRUE(Snapshot(settings) == expected) << Differences(expected, Snapshot(settings));
}

// A start that undoes an import ended early removes no file, nor empty folder, a
// link at one of the names its note gives leads to.
TEST_F(SettingsTransfer, AnUndoneImportRemovesNothingALinkLeadsTo) {
  TempDir elsewhere{"elsewhere"};
  fs::create_directories(elsewhere / "empty");
  WriteFileBytes(elsewhere / "mine.txt", "the user's");
  ASSERT_TRUE(MakeSymbolicLink(elsewhere / "empty", settings / "skins"));
  ASSERT_TRUE(MakeSymbolicLink(elsewhere / "mine.txt", settings / "profiles" / "notes.txt.new"));
  TImportJournal note;
  note.State = TJournalState::jsPrepare;
  note.Files = {"profiles/notes.txt"};
  note.Marks = {MarkOf("the user's")};
  note.Folders = {"skins"};
  ASSERT_TRUE(WriteImportJournal(settings, note));
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irUndone);
  EXPECT_TRUE(fs::is_directory(elsewhere / "empty"));
  EXPECT_EQ(ReadFileBytes(elsewhere / "mine.txt"), "the user's");
  for (const fs::path& link : {settings / "skins", settings / "profiles" / "notes.txt.new"}) RemoveLinkName(link);
}

// An import that cannot be finished for certain (a new file changed since) is
// undone as far as it can be shown to be the import's: each file of the user's it
// had moved aside is back in its place (over the import's own file, which goes), and
// what the import left that is not shown to be its own is named.
TEST_F(ImportEndedAtCommit, AnImportThatCannotBeFinishedPutsTheUsersFilesBack) {
  // "stgex.ini" had taken its place; "stg.db" stood aside when the import ended,
  // and its new file has changed since.
  fs::rename(settings / "stgex.ini", AsidePath(settings / "stgex.ini"));
  fs::rename(ImportTemporaryPath(settings / "stgex.ini"), settings / "stgex.ini");
  fs::rename(settings / "stg.db", AsidePath(settings / "stg.db"));
  WriteFileBytes(ImportTemporaryPath(settings / "stg.db"), SettingsBytes(3));
  WriteJournal();
  const TImportSettling settled = SettleUnfinishedImport(settings);
  EXPECT_EQ(settled.Outcome, TImportRecovery::irUnproven);
  TTree expected = original;
  expected["stg.db.new"] = SettingsBytes(3);
  TTree now = Snapshot(settings);
  for (auto it = now.begin(); it != now.end();) it = it->first.ends_with("/") ? now.erase(it) : std::next(it);
  EXPECT_TRUE(now == expected) << Differences(expected, now)
                               << "the user's files in place, the changed new file beside, its note settled";
  EXPECT_EQ(settled.Left, (std::vector<fs::path>{"stg.db.new"}));
  EXPECT_EQ(settled.Files,
            (std::vector<TSettledFile>{{"stg.db", TSettledPlace::spUsers}, {"stgex.ini", TSettledPlace::spUsers}}));
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irNone);
}

// What cannot be put back without taking another file's place stays where it is,
// named, and so does the note, so the next start says it again.
TEST_F(ImportEndedAtCommit, WhatCannotBePutBackIsLeftAndNamed) {
  // "stg.db" stood aside and a file of that name has come since; "stgex.ini"'s new
  // file has changed.
  fs::rename(settings / "stg.db", AsidePath(settings / "stg.db"));
  WriteFileBytes(settings / "stg.db", "come since");
  WriteFileBytes(ImportTemporaryPath(settings / "stgex.ini"), "changed");
  WriteJournal();
  TTree expected = Snapshot(settings);
  expected.erase("stg.db.new");  // the import's own, never in force
  const TImportSettling settled = SettleUnfinishedImport(settings);
  EXPECT_EQ(settled.Outcome, TImportRecovery::irUnproven);
  EXPECT_TRUE(Snapshot(settings) == expected) << Differences(expected, Snapshot(settings));
  EXPECT_EQ(settled.Left, (std::vector<fs::path>{"stg.db.qorn-old", "stgex.ini.new", ImportJournalFileName}));
  EXPECT_EQ(settled.Files, (std::vector<TSettledFile>{{"stg.db", TSettledPlace::spUsersAside},
                                                      {"stgex.ini", TSettledPlace::spUsers}}));
  EXPECT_EQ(SettleUnfinishedImport(settings).Outcome, TImportRecovery::irUnproven);
}

// The import's end had removed a file's old copy when it was ended: that the import
// cannot be finished (another file of it is lost) never takes the imported file out
// of force, so a start never runs on defaults where the user had settings.
TEST_F(ImportEndedAtCommit, AnUndoNeverLeavesAFileWithNeitherCopyInForce) {
  fs::rename(ImportTemporaryPath(settings / "stg.db"), settings / "stg.db");  // its old copy already gone
  fs::remove(ImportTemporaryPath(settings / "stgex.ini"));
  WriteJournal();
  const TImportSettling settled = SettleUnfinishedImport(settings);
  EXPECT_EQ(settled.Outcome, TImportRecovery::irUnproven);
  EXPECT_EQ(ReadFileBytes(settings / "stg.db"), archived.at("stg.db")) << "the imported file stays in force";
  EXPECT_FALSE(fs::exists(settings / "stg.db.new"));
  EXPECT_EQ(ReadFileBytes(settings / "stgex.ini"), original.at("stgex.ini"));
  EXPECT_EQ(settled.Files,
            (std::vector<TSettledFile>{{"stg.db", TSettledPlace::spImports}, {"stgex.ini", TSettledPlace::spUsers}}));
  EXPECT_FALSE(fs::exists(settings / ImportJournalFileName));
}

// A file of the folder that is a link (a macro kept elsewhere): an import of that
// name is refused before it writes, naming the link, and the file it leads to keeps
// its bytes and its place (under wine a rename of the link moved that file in, and
// the import's end removed it).
TEST_F(SettingsTransfer, AnImportOverALinkNeitherMovesNorRemovesTheFileItLeadsTo) {
  TempDir elsewhere{"elsewhere"};
  const fs::path link = settings / "macros" / "m.mcr";
  WriteFileBytes(elsewhere / "mine.mcr", "the user's macro");
  fs::remove(link);
  ASSERT_TRUE(MakeSymbolicLink(elsewhere / "mine.mcr", link));
  WriteArchive({{"stg.db", SettingsBytes(5)}, {"macros\\m.mcr", "archived"}});
  const TTree before = Snapshot(settings);
  const TTransferResult r = ImportSettingsArchive(archive, settings, codec);
  EXPECT_EQ(r.Error, TTransferError::teInTheWay);
  EXPECT_EQ(r.Problem, link);
  EXPECT_EQ(ReadFileBytes(elsewhere / "mine.mcr"), "the user's macro");
  EXPECT_TRUE(Snapshot(settings) == before) << Differences(before, Snapshot(settings));
  RemoveLinkName(link);
}

// A start that settles an import moves and removes only files of the folder's own:
// a link at a target's name, at an old copy's or at a new file's (even one that
// reads as the archive's file) stays, and the file it leads to keeps its bytes and
// its place.
TEST_F(ImportEndedAtCommit, NoFileALinkLeadsToIsMovedOrRemoved) {
  TempDir elsewhere{"elsewhere"};
  const fs::path mine = elsewhere / "mine";
  const struct {
    const char* what;
    fs::path link;
    std::string bytes;  // what the file the link leads to holds
    std::function<void(ImportEndedAtCommit&)> before;
  } cases[] = {
      {"at a target whose new file waits", "stgex.ini", "the user's own", nullptr},
      {"at an old copy, the new file in place", AsidePath("stg.db"), "the user's own",
       [](ImportEndedAtCommit& t) {
         fs::remove(t.settings / "stg.db");
         fs::rename(ImportTemporaryPath(t.settings / "stg.db"), t.settings / "stg.db");
         fs::remove(ImportTemporaryPath(t.settings / "stgex.ini"));  // cannot be finished
       }},
      {"at a new file, reading as the archive's", ImportTemporaryPath("stgex.ini"), "[x]\r\ny=2\r\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(settings);
    SetUp();
    if (c.before) c.before(*this);
    WriteFileBytes(mine, c.bytes);
    fs::remove(settings / c.link);
    ASSERT_TRUE(MakeSymbolicLink(mine, settings / c.link));
    WriteJournal();
    SettleUnfinishedImport(settings);
    EXPECT_EQ(ReadFileBytes(mine), c.bytes);
    EXPECT_EQ(ReadFileBytes(settings / c.link), c.bytes) << "the link stays";
    RemoveLinkName(settings / c.link);
  }
}
