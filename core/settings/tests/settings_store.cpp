// "stg.db" and "stgex.ini" in a real settings folder: first runs, saves, lost
// files and interrupted saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/settings/ImportJournal.h"
#include "core/settings/IniEncoding.h"
#include "core/settings/SaveLeftovers.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SettingsClose.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/SymbolicLink.h"
#include "testing/TempDir.h"

using qorn::testing::MakeSymbolicLink;
using qorn::testing::ReadFileBytes;
using qorn::testing::RemoveLinkName;
using qorn::testing::TempDir;
using qorn::testing::WriteFileBytes;

namespace {
struct SettingsFolder : ::testing::Test {
  TempDir dir{"settings"};
  TExtSettings ext;
  TRecordingReporter reporter;
  TSettingsStore store{dir.path(), ext, reporter};
  TSettingsRecords& records = store.Records();
  SettingsFolder() { store.SetReadRetry({2, std::chrono::milliseconds(1)}); }

  std::filesystem::path Stg() const { return dir / "stg.db"; }
  std::filesystem::path Ini() const { return dir / "stgex.ini"; }

  TSettingsEnvironment Env() const {
    TSettingsEnvironment env;
    env.ScreenWidth = 1920;
    env.ScreenHeight = 1080;
    env.ProgramFolder = dir.path().parent_path() / "elsewhere";
    env.StartupLanguage = "English";
    env.MakeInstallationId = [] { return std::string("fresh-id"); };
    return env;
  }
};
}  // namespace

TEST_F(SettingsFolder, FirstStartWritesNothingUntilTheFirstSave) {
  store.LoadMainSetingsFromFile();
  ASSERT_TRUE(std::filesystem::exists(Stg()));
  EXPECT_EQ(std::filesystem::file_size(Stg()), 0u) << "an empty file marks the first run";
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  EXPECT_TRUE(store.IsFirstRun());

  const TAppliedSettings applied = store.ApplyMainSettings(Env());
  EXPECT_TRUE(applied.FirstRun);
  EXPECT_EQ(applied.LanguageToSelect, "English");
  EXPECT_EQ(records.Strings.InstallationId, "fresh-id");
  EXPECT_EQ(std::filesystem::file_size(Stg()), 0u);

  ASSERT_TRUE(store.saveprogramsetting(42));
  EXPECT_EQ(std::filesystem::file_size(Stg()), SettingsFileSizeAllFonts) << "all ten fonts are written";
  EXPECT_TRUE(std::filesystem::exists(Ini()));
  EXPECT_FALSE(store.IsFirstRun());
  EXPECT_TRUE(reporter.errors.empty());

  TExtSettings againExt;
  TSettingsStore reread(dir.path(), againExt, reporter);
  TSettingsRecords& again = reread.Records();
  reread.LoadMainSetingsFromFile();
  EXPECT_EQ(again.Main.KeyPressCount, 42) << "the live counter is stored";
  EXPECT_EQ(again.Main.OsdTextTop, 900);
  EXPECT_EQ(again.Strings.InstallationId, "fresh-id");
  EXPECT_EQ(again.Fonts[0].Font.Face(), "Courier New");
  EXPECT_EQ(SettingsLoading, 0) << "cleared after loading";
}

TEST_F(SettingsFolder, LaterStartsReadTheStoredValues) {
  records.Main.osdtr = 77;
  records.Strings.LanguageName = "";
  records.HotKeys.ProgramOnOff = 0x4000 + 'Q';
  records.HotKeys.PrevGlobalProfile = 0x8000 + 'P';
  ext.WallpaperFolders = {"D:\\New Wallpapers", "E:\\y"};
  ASSERT_TRUE(store.saveprogramsetting(0));

  TExtSettings againExt;
  TSettingsStore later(dir.path(), againExt, reporter);
  TSettingsRecords& again = later.Records();
  later.LoadMainSetingsFromFile();
  const TAppliedSettings applied = later.ApplyMainSettings(Env());
  EXPECT_FALSE(applied.FirstRun);
  EXPECT_EQ(again.Main.osdtr, 77);
  EXPECT_EQ(applied.LanguageToSelect, "") << "an empty language name names none, not a language of its own";
  EXPECT_EQ(applied.HotKeysToRegister, (std::vector<std::uint16_t>{0x4000 + 'Q', 0x8000 + 'P'}))
      << "a word of 0 registers nothing";
  EXPECT_EQ(againExt.WallpaperFolders, (std::vector<std::string>{"D:\\New Wallpapers", "E:\\y"}));
  EXPECT_EQ(again.Strings.InstallationId, "fresh-id") << "an empty id is made anew";
}

TEST_F(SettingsFolder, FirstRunPositionsFollowTheScreen) {
  struct Case { int w, h, textTop, textLeft, volTop, volLeft; };
  const Case cases[] = {
      {1920, 1080, 900, 640, 840, 668},
      {1024, 768, 640, 341, 580, 220},
      {1366, 768, 640, 455, 580, 391},
      {1280, 1023, 850, 427, 790, 348},  // 1023 / 6 = 170.5 goes to the even 170
      {1025, 1029, 860, 342, 795, 220},  // 1029 / 6 = 171.5 goes to 172; 441 / 2 = 220.5 to 220
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    TSettingsStore s(dir.path(), ext, reporter);
    TSettingsRecords& r = s.Records();
    TSettingsEnvironment env = Env();
    env.ScreenWidth = c.w;
    env.ScreenHeight = c.h;
    s.ApplyMainSettings(env);
    EXPECT_EQ(r.Main.OsdTextTop, c.textTop);
    EXPECT_EQ(r.Main.OsdTextLeft, c.textLeft);
    EXPECT_EQ(r.Main.OsdVolTop, c.volTop);
    EXPECT_EQ(r.Main.OsdVolLeft, c.volLeft);
    EXPECT_EQ(r.Main.OsdVolHeight, 46);
    EXPECT_EQ(r.Main.OsdVolWidth, 576);
  }
}

TEST_F(SettingsFolder, SettingsFolderInsideTheProgramFolderChoosesTheProgramFolder) {
  struct Case { std::filesystem::path program; int expected; };
  const std::filesystem::path folder = dir.path();
  const Case cases[] = {
      {folder.parent_path(), 1},
      {folder, 1},
      {folder.parent_path() / "else", 0},
      // The same text without a component boundary is another folder.
      {std::filesystem::path(folder.string().substr(0, folder.string().size() - 2)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.string());
    TSettingsStore s(folder, ext, reporter);
    TSettingsRecords& r = s.Records();
    TSettingsEnvironment env = Env();
    env.ProgramFolder = c.program;
    s.ApplyMainSettings(env);
    EXPECT_EQ(r.Main.CB_SettingsSave, c.expected);
  }
}

TEST(SettingsPaths, FolderInsideComparesWholeComponentsWithoutCase) {
  struct Case { const char* folder; const char* parent; bool inside; };
  const Case cases[] = {
      {"/q/Qorn/AppData/", "/q/Qorn", true},
      {"/q/Qorn/AppData", "/q/qorn/", true},
      {"/q/Qorn", "/q/Qorn", true},
      {"/q/Qorn data/AppData", "/q/Qorn", false},
      {"/q/Qorn", "/q/Qorn/AppData", false},
      {"/q/x/../Qorn/AppData", "/q/Qorn", true},
      {"/q/Qorn", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFolderInside(c.folder, c.parent), c.inside) << c.folder << " in " << c.parent;
}

TEST(SettingsPaths, RoundingGoesToEvenOnHalves) {
  struct Case { long long n, d; int expected; };
  const Case cases[] = {{5, 2, 2}, {7, 2, 4}, {9, 2, 4}, {10, 3, 3}, {11, 3, 4}, {-5, 2, -2}, {-7, 2, -4}, {-10, 3, -3},
                        {0, 6, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundDivHalfEven(c.n, c.d), c.expected) << c.n << "/" << c.d;
}

TEST_F(SettingsFolder, ALostSettingsFileDoesNotEraseTheExtendedSettings) {
  WriteFileBytes(Ini(),
                 "[WinAmp]\r\nwapath=D:\\New Music\\winamp.exe\r\n[QornMain]\r\nIgnoredPrograms=c:\\g.exe\r\n"
                 "[MediaPlayers]\r\nKMPlayer_path=C:\\k.exe\r\n[Wallpapers]\r\nWallpapersFoldersList=D:\\New Wallpapers\r\n"
                 "[Foreign]\r\nx=1\r\n");
  store.LoadMainSetingsFromFile();  // no "stg.db"
  EXPECT_EQ(GetIniStg(&ext.WinAmpSettings, "wapath"), "D:\\New Music\\winamp.exe");
  store.ApplyMainSettings(Env());
  ASSERT_TRUE(store.saveprogramsetting(0));

  TExtSettings reread;
  TSettingsStore s(dir.path(), reread, reporter);
  s.LoadMainSetingsFromFile();
  EXPECT_EQ(GetIniStg(&reread.WinAmpSettings, "wapath"), "D:\\New Music\\winamp.exe");
  EXPECT_EQ(GetIniStg(&reread.MediaPlayerSettings, "KMPlayer_path"), "C:\\k.exe");
  EXPECT_EQ(GetIniStg(&reread.WallpaperSettings, "WallpapersFoldersList"), "D:\\New Wallpapers");
  EXPECT_NE(ReadFileBytes(Ini()).find("[Foreign]\r\nx=1\r\n"), std::string::npos) << "sections of others are kept";
}

TEST_F(SettingsFolder, AMissingSettingsFileIsCreatedOnSave) {
  store.LoadMainSetingsFromFile();
  std::filesystem::remove(Stg());
  records.Main.osdwa = 0;
  ASSERT_TRUE(store.saveprogramsetting(5));
  ASSERT_TRUE(std::filesystem::exists(Stg()));
  TSettingsRecords r;
  LoadSettingsFile(ReadFileBytes(Stg()), r);
  EXPECT_EQ(r.Main.osdwa, 0);
  EXPECT_EQ(r.Main.KeyPressCount, 5);
}

TEST_F(SettingsFolder, AnInterruptedSaveLeavesTheOldFile) {
  records.Main.osdtr = 11;
  ASSERT_TRUE(store.saveprogramsetting(1));
  const std::string before = ReadFileBytes(Stg());

  // The program dies after writing the new file and before replacing the old one.
  records.Main.osdtr = 99;
  ASSERT_TRUE(WriteSafeFileTemporary(Stg(), StoreSettingsFile(records).substr(0, 3000)));
  EXPECT_EQ(ReadFileBytes(Stg()), before);

  TExtSettings e;
  TSettingsStore next(dir.path(), e, reporter);
  TSettingsRecords& r = next.Records();
  next.LoadMainSetingsFromFile();
  EXPECT_EQ(r.Main.osdtr, 11) << "the next start reads the last complete save";

  ASSERT_TRUE(next.saveprogramsetting(2)) << "a stale temporary file does not block the next save";
  EXPECT_FALSE(std::filesystem::exists(SafeFileTemporaryPath(Stg())));
  EXPECT_EQ(std::filesystem::file_size(Stg()), before.size());
}

TEST_F(SettingsFolder, AFailedSaveReportsAndKeepsTheOldFile) {
  ASSERT_TRUE(store.saveprogramsetting(1));
  const std::string before = ReadFileBytes(Stg());
  // A folder where the temporary file must go makes the write fail.
  std::filesystem::create_directory(SafeFileTemporaryPath(Stg()));
  std::filesystem::create_directory(SafeFileTemporaryPath(Stg()) / "busy");
  EXPECT_FALSE(store.saveprogramsetting(2));
  EXPECT_EQ(reporter.errors, std::vector<int>{ErrorSaveSettings});
  EXPECT_EQ(ReadFileBytes(Stg()), before);
}

TEST_F(SettingsFolder, SavesEveryThousandKeyPresses) {
  store.LoadMainSetingsFromFile();
  store.KeyPressCounted(999);
  EXPECT_EQ(std::filesystem::file_size(Stg()), 0u);
  store.KeyPressCounted(1000);
  ASSERT_EQ(std::filesystem::file_size(Stg()), 5496u) << "no fonts were made: ten tag-0 slots";
  TSettingsRecords r;
  LoadSettingsFile(ReadFileBytes(Stg()), r);
  EXPECT_EQ(r.Main.KeyPressCount, 1000);
  store.KeyPressCounted(1001);
  LoadSettingsFile(ReadFileBytes(Stg()), r);
  EXPECT_EQ(r.Main.KeyPressCount, 1000);
}

// A close asked for while the settings are read or applied is refused (a save then
// would write half-applied settings); once they are, closing goes ahead. A load
// inside a longer one (the program's forms being made) leaves the refusal to the
// longer one.
TEST_F(SettingsFolder, AClosingIsRefusedWhileTheSettingsLoad) {
  SettingsLoading = 0;
  std::vector<TCloseDecision> during;
  TSettingsEnvironment env = Env();
  env.MakeInstallationId = [&] {
    during.push_back(DecideClose(SettingsLoading, 0, false));
    return std::string("fresh-id");
  };
  store.LoadMainSetingsFromFile();
  EXPECT_EQ(DecideClose(SettingsLoading, 0, false), TCloseDecision::Proceed);
  store.ApplyMainSettings(env);
  ASSERT_EQ(during.size(), 1u) << "a first run makes its installation id";
  EXPECT_EQ(during[0], TCloseDecision::Refuse);
  EXPECT_EQ(DecideClose(SettingsLoading, 0, false), TCloseDecision::Proceed);
  {
    TSettingsLoadingScope makingTheForms;
    store.LoadMainSetingsFromFile();
    EXPECT_EQ(DecideClose(SettingsLoading, 0, false), TCloseDecision::Refuse);
  }
  EXPECT_EQ(DecideClose(SettingsLoading, 0, false), TCloseDecision::Proceed);
}

TEST(SettingsClose, RequestsAreRefusedOrNarrowed) {
  struct Case {
    std::uint8_t loading;
    int page;
    bool programEnds;
    TCloseDecision expected;
  };
  const Case cases[] = {
      {1, 0, false, TCloseDecision::Refuse},
      {1, ProfileManagerPage, false, TCloseDecision::Refuse},
      {1, ProfileManagerPage, true, TCloseDecision::Refuse},
      {0, ProfileManagerPage, false, TCloseDecision::ClosePageOnly},
      {0, HistoryPage, false, TCloseDecision::ClosePageOnly},
      {0, ProfileManagerPage, true, TCloseDecision::Proceed},
      {0, HistoryPage, true, TCloseDecision::Proceed},
      {0, 0, false, TCloseDecision::Proceed},
      {0, 5, false, TCloseDecision::Proceed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideClose(c.loading, c.page, c.programEnds), c.expected) << c.page << (c.programEnds ? ", ends" : "");
}

// A file read damaged keeps its original beside it before the cleaned form is
// written back; the user is told once, with both names. A well-formed file is
// written back alone.
TEST_F(SettingsFolder, ADamagedSettingsFileIsKeptBesideItBeforeItIsWrittenBack) {
  const std::string whole = StoreSettingsFile(TSettingsRecords{});
  std::string badTag = whole;
  Put32(badTag, 5436, 7);  // the first font slot's tag
  std::string badHeader = whole;
  badHeader[3] = 'X';
  struct Case { const char* what; std::string bytes; bool damaged; };
  const Case cases[] = {
      {"well formed", whole, false},
      {"a font slot without its font", whole.substr(0, 5436 + 4) + std::string(9 * 4 + 20, '\0'), false},
      {"cut inside a record", whole.substr(0, 100), true},
      {"cut inside the fonts", whole.substr(0, 5436 + 30), true},
      {"bytes after the hot keys", whole + "tail", true},
      {"a font tag that is neither 60 nor 0", badTag, true},
      {"a wrong header", badHeader, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "stg.db.bad");
    WriteFileBytes(Stg(), c.bytes);
    TExtSettings e;
    TRecordingReporter rep;
    TSettingsStore s(dir.path(), e, rep);
    s.LoadMainSetingsFromFile();
    s.LoadMainSetingsFromFile();  // a second reading (start-up reads twice) tells nothing new
    ASSERT_TRUE(s.saveprogramsetting(5));
    if (!c.damaged) {
      EXPECT_TRUE(rep.problems.empty());
      EXPECT_FALSE(std::filesystem::exists(dir / "stg.db.bad"));
      continue;
    }
    ASSERT_EQ(rep.problems.size(), 1u);
    EXPECT_EQ(rep.problems[0].Kind, TFileProblemKind::Damaged);
    EXPECT_EQ(rep.problems[0].File, Stg());
    EXPECT_EQ(rep.problems[0].Copy, dir / "stg.db.bad");
    EXPECT_EQ(ReadFileBytes(dir / "stg.db.bad"), c.bytes) << "the original, byte for byte";
    EXPECT_TRUE(IsWellFormedSettingsFile(ReadFileBytes(Stg()))) << "written back in its cleaned form";
  }
}

TEST_F(SettingsFolder, AnEarlierCopyOfOtherBytesIsNotWrittenOver) {
  WriteFileBytes(dir / "stg.db.bad", "an older damaged file");
  WriteFileBytes(Stg(), "short");
  store.LoadMainSetingsFromFile();
  ASSERT_EQ(reporter.problems.size(), 1u);
  EXPECT_EQ(reporter.problems[0].Copy, dir / "stg.db.bad2");
  EXPECT_EQ(ReadFileBytes(dir / "stg.db.bad"), "an older damaged file");
  EXPECT_EQ(ReadFileBytes(dir / "stg.db.bad2"), "short");
}

// A "stgex.ini" that exists but cannot be read (here a folder in its place) is
// reported once and never written over. (Held-open files: settings_locked.)
TEST_F(SettingsFolder, AnUnreadableFileIsReportedOnceAndLeftAlone) {
  std::filesystem::create_directory(Ini());
  store.LoadMainSetingsFromFile();
  store.LoadMainSetingsFromFile();
  ASSERT_EQ(reporter.problems.size(), 1u);
  EXPECT_EQ(reporter.problems[0].File, Ini());
  EXPECT_EQ(reporter.problems[0].Kind, TFileProblemKind::Unreadable);
  ext.WinAmpSettings = {"wapath=C:\\x"};
  EXPECT_TRUE(store.saveprogramsetting(1)) << "nothing failed: the file is left out on purpose";
  EXPECT_TRUE(std::filesystem::is_directory(Ini()));
  EXPECT_EQ(reporter.problems.size(), 1u);
  EXPECT_TRUE(reporter.errors.empty());
}

TEST_F(SettingsFolder, AnExtendedSettingsFileOverSixteenMebibytesSurvivesASave) {
  std::string big = "[Other]\r\n";
  const std::string line = "key=" + std::string(1000, 'v') + "\r\n";
  while (big.size() < (17u << 20)) big += line;
  big += "[Last]\r\nkept=at the end\r\n";
  WriteFileBytes(Ini(), big);
  store.LoadMainSetingsFromFile();
  ASSERT_TRUE(store.saveprogramsetting(0));
  const std::string after = ReadFileBytes(Ini());
  EXPECT_EQ(after.substr(0, big.size()), big) << "nothing cut, the last section kept";
}

// A folder where "stg.db" should be: told as a file that cannot be read, left
// alone, and closing leaves nothing behind (no save's temporary file).
TEST_F(SettingsFolder, ASettingsFileThatIsAFolderIsToldAndLeavesNothingBehind) {
  std::filesystem::create_directories(Stg());
  store.LoadMainSetingsFromFile();
  ASSERT_EQ(reporter.problems.size(), 1u);
  EXPECT_EQ(reporter.problems[0].Kind, TFileProblemKind::Unreadable);
  EXPECT_EQ(reporter.problems[0].File, Stg());
  store.ApplyMainSettings(Env());
  store.saveprogramsetting(5);
  EXPECT_TRUE(std::filesystem::is_directory(Stg()));
  EXPECT_FALSE(std::filesystem::exists(SafeFileTemporaryPath(Stg()))) << "nothing left behind";
  EXPECT_TRUE(reporter.errors.empty()) << "told once, at start";
  EXPECT_TRUE(std::filesystem::exists(Ini())) << "the other file is saved";
}

// A folder nothing can be saved in (here the files' temporary files cannot take
// their names: folders have them): said once at start, naming what is in the way,
// and closing shows one box, not one per file.
TEST_F(SettingsFolder, AFolderNothingCanBeSavedInIsToldOnceAtStartAndOnceAtClose) {
  for (const char* file : {"stg.db", "profile.db"})
    std::filesystem::create_directories(SafeFileTemporaryPath(dir / file));
  store.LoadMainSetingsFromFile();
  ASSERT_EQ(reporter.problems.size(), 1u);
  EXPECT_EQ(reporter.problems[0].Kind, TFileProblemKind::InTheWay);
  EXPECT_EQ(reporter.problems[0].File, SafeFileTemporaryPath(Stg()));
  EXPECT_NE(FileProblemText(reporter.problems[0], {}).find(SafeFileTemporaryPath(Stg()).wstring()), std::wstring::npos)
      << "the box names the file in the way";
  store.LoadMainSetingsFromFile();
  EXPECT_EQ(reporter.problems.size(), 1u) << "said once";
  store.ApplyMainSettings(Env());

  TKeyTable global, perProgram, edit;
  TProfileState state;
  TFakeKeyList keyList;
  TProfileStore profiles(dir.path(), {global, perProgram, edit}, state, keyList, reporter);
  EXPECT_FALSE(SaveBeforeClose(profiles, store, state, reporter, 3));
  EXPECT_EQ(reporter.errors, std::vector<int>{ErrorSaveOnClose}) << "one box at close";
}

// An import's new files wait beside their targets while its note stands (a Qorn
// ended half-way, or one that cannot read the note): the start's check of the
// folder and every save leave them as they are.
TEST_F(SettingsFolder, ChecksAndSavesLeaveTheNewFilesOfAnImportAlone) {
  const std::map<std::filesystem::path, std::string> waiting = {{Stg(), "imported settings"},
                                                                {Ini(), "[QornMain]\r\nimported=1\r\n"}};
  WriteFileBytes(dir.path() / ImportJournalFileName, "qorn-import 2\nstate commit\n");
  for (const auto& [target, bytes] : waiting) WriteFileBytes(ImportTemporaryPath(target), bytes);
  store.LoadMainSetingsFromFile();
  store.ApplyMainSettings(Env());
  ASSERT_TRUE(store.saveprogramsetting(7));
  ASSERT_TRUE(store.saveprogramsetting(8));
  for (const auto& [target, bytes] : waiting) EXPECT_EQ(ReadFileBytes(ImportTemporaryPath(target)), bytes) << target;
  EXPECT_TRUE(reporter.problems.empty());
  EXPECT_EQ(std::filesystem::file_size(Stg()), 6136u) << "the settings themselves are saved";
}

TEST(SafeFile, ACommitThatFailsLeavesNoTemporaryFile) {
  TempDir dir{"safefile"};
  std::filesystem::create_directories(dir / "target");
  EXPECT_FALSE(WriteWholeFileSafely(dir / "target", "bytes"));
  EXPECT_FALSE(std::filesystem::exists(SafeFileTemporaryPath(dir / "target")));
}

// A link at a save's temporary name (anyone who may write in the folder may make
// one; on NTFS any user may make a hard link to a file they can read): the save
// writes a file of its own, and the file the link points to keeps its bytes and
// its place.
TEST(SafeFile, ASaveNeverWritesThroughALinkAtItsTemporaryName) {
  TempDir dir{"safefile"};
  const std::filesystem::path outside = dir / "outside.txt";
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path& to, const std::filesystem::path& temporary);
    int level;  // where the link is: at the temporary's name (1), or at the one written beside it (2)
  } cases[] = {
      {"a symbolic link", [](const auto& to, const auto& link) { ASSERT_TRUE(MakeSymbolicLink(to, link)); }, 1},
      {"a hard link", [](const auto& to, const auto& link) { std::filesystem::create_hard_link(to, link); }, 1},
      {"a symbolic link at the name a taken name is written beside",
       [](const auto& to, const auto& temporary) {
         WriteFileBytes(temporary, "a save's leftover");
         ASSERT_TRUE(MakeSymbolicLink(to, SafeFileTemporaryPath(temporary)));
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path target = dir / c.what / "stg.db";
    std::filesystem::create_directories(target.parent_path());
    WriteFileBytes(outside, "outside, not the settings");
    WriteFileBytes(target, "old settings");
    c.make(outside, SafeFileTemporaryPath(target));
    const std::filesystem::path link =
        c.level == 1 ? SafeFileTemporaryPath(target) : SafeFileTemporaryPath(SafeFileTemporaryPath(target));
    ASSERT_EQ(ReadFileBytes(link), "outside, not the settings") << "the link is made";
    EXPECT_TRUE(WriteWholeFileSafely(target, "new settings"));
    EXPECT_EQ(ReadFileBytes(outside), "outside, not the settings");
    EXPECT_EQ(ReadFileBytes(target), "new settings");
    EXPECT_FALSE(std::filesystem::is_symlink(target)) << "no link is moved in";
    EXPECT_EQ(std::filesystem::hard_link_count(target), 1u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SafeFileTemporaryPath(target))));
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) RemoveLinkName(entry.path());
  }
}

// A link that leads nowhere at a save's temporary name (a file it pointed to gone)
// shows in no look at the name under wine, but no file can be made new there: the
// name is taken as taken, the next free one is written and takes its place, and
// every save goes through.
TEST_F(SettingsFolder, ALinkLeadingNowhereAtASavesTemporaryNameStopsNoSave) {
  const std::filesystem::path gone = dir / "gone";
  WriteFileBytes(gone, "pointed to once");
  ASSERT_TRUE(MakeSymbolicLink(gone, SafeFileTemporaryPath(Stg())));
  std::filesystem::remove(gone);
  ASSERT_FALSE(WriteNewFlushedFile(SafeFileTemporaryPath(Stg()), "")) << "the link still has the name";

  store.LoadMainSetingsFromFile();
  EXPECT_TRUE(reporter.problems.empty()) << "nothing to tell at start";
  store.ApplyMainSettings(Env());
  records.Main.osdvolstep = 9;
  ASSERT_TRUE(store.saveprogramsetting(4));
  EXPECT_EQ(ReadFileBytes(Stg()), StoreSettingsFile(records));
  EXPECT_TRUE(reporter.errors.empty());
  EXPECT_FALSE(std::filesystem::exists(gone)) << "nothing made where the link led";
  EXPECT_TRUE(WriteNewFlushedFile(SafeFileTemporaryPath(Stg()), "")) << "the link went as a name";
}

// A link at a leftover's name is no leftover: under wine its removal takes the file
// it leads to, wherever that is. It stays, and so does that file, where it was.
TEST_F(SettingsFolder, ALinkAtALeftoversNameIsNoLeftover) {
  TempDir elsewhere{"elsewhere"};
  const std::vector<std::string> names = {"stg.db.qorn-save", "stgex.ini.qorn-save.qorn-save",
                                          "profiles/main.gpf.qorn-save"};
  std::filesystem::create_directories(dir / "profiles");
  WriteFileBytes(dir / "profile.db.qorn-save", "a leftover of Qorn's own");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::filesystem::path mine = elsewhere / ("mine" + std::to_string(i));
    WriteFileBytes(mine, "the user's file " + std::to_string(i));
    ASSERT_TRUE(MakeSymbolicLink(mine, dir / names[i])) << names[i];
  }
  EXPECT_EQ(RemoveLeftSaveTemporaries(dir.path(), {}), std::vector<std::filesystem::path>{"profile.db.qorn-save"});
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(ReadFileBytes(elsewhere / ("mine" + std::to_string(i))), "the user's file " + std::to_string(i));
    EXPECT_EQ(ReadFileBytes(dir / names[i]), "the user's file " + std::to_string(i)) << "the link stays";
    RemoveLinkName(dir / names[i]);
  }
}

namespace {
std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}
}  // namespace

TEST_F(SettingsFolder, AUnicodeExtendedSettingsFileIsReadAndWrittenBackInItsEncoding) {
  const std::string text =
      "[QornMain]\r\nIgnoredPrograms=C:\\notepad.exe;C:\\game.exe\r\n[Wallpapers]\r\nWallpapersFoldersList=D:\\pics\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string mark;
  } cases[] = {
      {"UTF-16 LE", Utf16(text, false), "\xFF\xFE"},
      {"UTF-16 BE", Utf16(text, true), "\xFE\xFF"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, "\xEF\xBB\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(Ini(), c.bytes);
    ext = TExtSettings{};
    store.LoadMainSetingsFromFile();
    store.ApplyMainSettings(Env());
    EXPECT_EQ(ext.IgnoredPrograms, (std::vector<std::string>{"C:\\notepad.exe", "C:\\game.exe"}));
    EXPECT_EQ(ext.WallpaperFolders, std::vector<std::string>{"D:\\pics"});
    ext.IgnoredPrograms.pop_back();
    ASSERT_TRUE(store.saveprogramsetting(1));
    const std::string saved = ReadFileBytes(Ini());
    EXPECT_TRUE(saved.starts_with(c.mark));
    const auto back = DecodeIniFile(saved);
    ASSERT_TRUE(back.has_value());
    EXPECT_NE(back->Text.find("IgnoredPrograms=C:\\notepad.exe\r\n"), std::string::npos) << back->Text;
    EXPECT_EQ(back->Text.find("game"), std::string::npos) << "one [QornMain], written over: " << back->Text;
    EXPECT_EQ(back->Text.find("[QornMain]"), back->Text.rfind("[QornMain]")) << "nothing appended: " << back->Text;
  }
  EXPECT_TRUE(reporter.problems.empty());
}

TEST_F(SettingsFolder, AUnicodeFileTheCodePageCannotHoldIsToldAndKept) {
  // "中" (U+4E2D) is in no single-byte code page.
  std::string bytes = Utf16("[QornMain]\r\nIgnoredPrograms=C:\\x.exe\r\n", false);
  bytes += std::string("\x2D\x4E", 2);
  WriteFileBytes(Ini(), bytes);
  store.LoadMainSetingsFromFile();
  store.ApplyMainSettings(Env());
  ASSERT_EQ(reporter.problems.size(), 1u);
  EXPECT_EQ(reporter.problems[0].Kind, TFileProblemKind::NotInCodePage);
  ASSERT_TRUE(store.saveprogramsetting(1));
  EXPECT_EQ(ReadFileBytes(Ini()), bytes) << "left as it is";
  EXPECT_EQ(reporter.problems.size(), 1u) << "told once";
}

TEST_F(SettingsFolder, ListenersAreToldWhatChangedAndEverythingAfterReadingAndApplying) {
  std::vector<std::pair<int, TSettingsPart>> told;
  store.Listen([&](TSettingsPart part) { told.emplace_back(1, part); });
  store.Listen([&](TSettingsPart part) {
    // Told after the values are in: a listener reads what it shows there and then.
    EXPECT_EQ(store.Records().Strings.InstallationId.empty(), told.size() < 3);
    told.emplace_back(2, part);
  });

  store.LoadMainSetingsFromFile();
  store.ApplyMainSettings(Env());
  store.Records().Popup.popupdelay = 7;
  store.Changed(TSettingsPart::Popup);

  const std::vector<std::pair<int, TSettingsPart>> expected{
      {1, TSettingsPart::All},   {2, TSettingsPart::All},   {1, TSettingsPart::All},
      {2, TSettingsPart::All},   {1, TSettingsPart::Popup}, {2, TSettingsPart::Popup}};
  EXPECT_EQ(told, expected);
}

// A settings file that cannot be looked at (a share gone, a drive not ready) is no
// missing one: it is told, no empty file is made in its place, the start is no
// first run, and no save writes over it.
TEST_F(SettingsFolder, ASettingsFileThatCannotBeLookedAtIsToldAndNeverWrittenOver) {
  for (const char* name : {"stg.db", "stgex.ini"}) {
    SCOPED_TRACE(name);
    TExtSettings ext2;
    TRecordingReporter told;
    TSettingsStore other(dir.path(), ext2, told);
    records.Main.osdvolstep = 7;
    WriteFileBytes(Stg(), StoreSettingsFile(records));
    WriteFileBytes(Ini(), "[QornMain]\r\nIgnoredPrograms=C:\\x.exe\r\n[Other]\r\nkept=1\r\n");
    const std::string stg = ReadFileBytes(Stg()), ini = ReadFileBytes(Ini());
    const std::filesystem::path failing = dir / name;
    other.SetFileLooker(
        [&](const std::filesystem::path& file) { return file == failing ? TFileLook::Failed : LookAtFile(file); });
    other.LoadMainSetingsFromFile();
    EXPECT_EQ(told.problems.size(), 1u);
    for (const TFileProblem& p : told.problems) {
      EXPECT_EQ(p.Kind, TFileProblemKind::Unreadable);
      EXPECT_EQ(p.File, failing);
    }
    if (failing == Stg()) {
      EXPECT_FALSE(other.IsFirstRun()) << "no first run over the user's settings";
    }
    EXPECT_TRUE(other.saveprogramsetting(5));
    EXPECT_EQ(ReadFileBytes(Stg()), failing == Stg() ? stg : StoreSettingsFile(other.Records()));
    if (failing == Ini()) {
      EXPECT_EQ(ReadFileBytes(Ini()), ini);
    }
  }
}

// The temporaries of saves a run was ended in go at a start that holds the folder
// alone: those of the files Qorn itself saves, under any case, and no other file.
TEST_F(SettingsFolder, LeftoversOfSavesGoAndNothingElse) {
  const std::vector<std::string> ours = {"stg.db.qorn-save",
                                         "STGEX.INI.qorn-save",
                                         "profile.db.QORN-SAVE",
                                         "import.qorn-journal.qorn-save",
                                         "portable_on.qorn-save",
                                         "stg.db.bad.qorn-save",
                                         "profile.db.bad3.qorn-save",
                                         "plugins.db.qorn-save",
                                         "profiles/main.gpf.qorn-save",
                                         "profiles/Work.LPF.qorn-save",
                                         "profiles/main.gpf.bad.qorn-save",
                                         "stgex.ini.qorn-save.qorn-save"};
  const std::vector<std::string> others = {"notes.txt.qorn-save",
                                           "notes.txt.qorn-save.qorn-save",
                                           "stg.db.new",
                                           "stg.db.qorn-old",
                                           "stg.db",
                                           "macros/m.mcr.qorn-save",
                                           "profiles/a..b.gpf.qorn-save",
                                           "profiles/x.txt.qorn-save",
                                           "stg.db.bad10.qorn-save",
                                           "plugins.db.bad.qorn-save.x",
                                           "qorn-save",
                                           ".qorn-save",
                                           "skins/stg.db.qorn-save"};
  for (const char* folder : {"profiles", "macros", "skins"}) std::filesystem::create_directories(dir / folder);
  for (const auto& f : ours) WriteFileBytes(dir / f, "half");
  for (const auto& f : others) WriteFileBytes(dir / f, "kept");
  std::filesystem::create_directories(dir / "profile.db.bad2.qorn-save" / "inside");  // a folder is no save's
  std::vector<std::filesystem::path> removed = RemoveLeftSaveTemporaries(dir.path(), {"plugins.db"});
  std::sort(removed.begin(), removed.end());
  std::vector<std::filesystem::path> expected(ours.begin(), ours.end());
  for (auto& p : expected) p = p.lexically_normal();
  for (auto& p : removed) p = p.lexically_normal();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (const auto& f : ours) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  for (const auto& f : others) EXPECT_EQ(ReadFileBytes(dir / f), "kept") << f;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "profile.db.bad2.qorn-save" / "inside"));
}
