// An import a run of Qorn was ended in is settled by the next start: finished or
// undone, and the user told which, in the language of the settings; one it cannot
// settle for certain is left with every file, and the user told so. A second start
// that finds the running Qorn not answering leaves the folder alone: that Qorn may
// be writing the import at this very moment.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include "core/program/tests/QornInstall.h"
#include "core/settings/ImportJournal.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/StartProgram.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

// The file the import replaces: one Qorn itself never reads, so that only the
// settling touches it.
const fs::path Imported = "imported.txt";

struct ImportSettledAtStart : ::testing::Test {
  TempDir dir{"importsettled"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};
  fs::path boxes = dir / "boxes.txt";

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", boxes.wstring().c_str());
  }
  void TearDown() override {
    qorn.Kill();
    SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", nullptr);
  }
  void WriteSettings(const char* language) {
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Strings.LanguageName = language;
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
  }
  // An import cut short in the given state: the old file in place, the new beside it.
  void LeaveImport(TJournalState state) {
    qorn.WriteFile(Imported.string(), "before");
    WriteFileBytes(ImportTemporaryPath(qorn.Settings() / Imported), "imported");
    TImportJournal journal;
    journal.State = state;
    journal.Files = {Imported};
    journal.Marks = {MarkOf("imported")};
    ASSERT_TRUE(WriteImportJournal(qorn.Settings(), journal));
  }
  std::wstring Boxes() const { return Utf8ToString(ReadFileBytes(boxes)); }
};

TEST_F(ImportSettledAtStart, AStartAloneSettlesItAndSaysWhichWay) {
  const struct {
    TJournalState state;
    const char* language;
    const char* content;  // of the file afterwards
    const wchar_t* says;
  } cases[] = {
      {TJournalState::jsPrepare, "English", "before", L"The import has been undone"},
      {TJournalState::jsCommit, "English", "imported", L"The import has now been finished"},
      {TJournalState::jsCommit, "Russian", "imported", L"Импорт теперь завершён"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.state == TJournalState::jsCommit ? " commit" : " prepare"));
    fs::remove(boxes);
    WriteSettings(c.language);
    LeaveImport(c.state);
    ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
    EXPECT_EQ(qorn.ReadFile(Imported.string()), c.content);
    EXPECT_FALSE(fs::exists(ImportTemporaryPath(qorn.Settings() / Imported)));
    EXPECT_FALSE(qorn.Exists(StringToAnsi(ImportJournalFileName)));
    const std::wstring told = Boxes();
    EXPECT_NE(told.find(c.says), std::wstring::npos) << StringToUtf8(told);
    EXPECT_EQ(std::count(told.begin(), told.end(), L'\n'), 1) << "told once: " << StringToUtf8(told);
    EXPECT_EQ(qorn.Close(), 0);
  }
  // With nothing left to settle nothing is said.
  fs::remove(boxes);
  ASSERT_TRUE(qorn.Start());
  EXPECT_EQ(qorn.Close(), 0);
  EXPECT_EQ(Boxes(), L"");
}

// The settings folder as it stands: every file with its bytes.
std::map<std::string, std::string> FolderNow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().lexically_relative(folder).generic_string()] = ReadFileBytes(e.path());
  return files;
}

// Beside a Qorn whose window does not answer (busy writing a big import, say) a
// second start writes nothing in the settings folder and settles nothing there; the
// running Qorn's own saves leave the import's new files alone; and the next start
// alone finishes the import with exactly its files.
TEST_F(ImportSettledAtStart, ASecondStartAndTheRunningQornsSavesLeaveAnImportWhole) {
  WriteSettings("English");
  ASSERT_TRUE(qorn.Start()) << "the first Qorn did not start";
  // The first Qorn's window thread stops answering.
  ASSERT_NE(SuspendThread(qorn.MainThread()), static_cast<DWORD>(-1));
  // What the import brings: the settings file itself among its files.
  TSettingsRecords importedSettings;
  importedSettings.Main.KeyPressCount = 4321;
  importedSettings.Main.optchecknewver = 0;
  importedSettings.Main.optauto = 0;
  importedSettings.Strings.LanguageName = "English";
  CreateDefaultFonts(importedSettings.Fonts);
  const std::map<fs::path, std::string> archive = {{"stg.db", StoreSettingsFile(importedSettings)},
                                                   {Imported, "imported"}};
  qorn.WriteFile(Imported.string(), "before");
  TImportJournal journal;
  journal.State = TJournalState::jsCommit;
  for (const auto& [file, bytes] : archive) {
    WriteFileBytes(ImportTemporaryPath(qorn.Settings() / file), bytes);
    journal.Files.push_back(file);
    journal.Marks.push_back(MarkOf(bytes));
  }
  ASSERT_TRUE(WriteImportJournal(qorn.Settings(), journal));
  // A save of the running Qorn's under way: no start beside it takes its temporary.
  qorn.WriteFile("profiles/saving.gpf.qorn-save", "half a save");
  const auto before = FolderNow(qorn.Settings());

  PROCESS_INFORMATION second{};
  ASSERT_TRUE(StartProgram(L"\"" + qorn.Program().wstring() + L"\"", qorn.Root().wstring(), second));
  const DWORD ended = WaitForSingleObject(second.hProcess, 60000);
  CloseHandle(second.hThread);
  CloseHandle(second.hProcess);
  ResumeThread(qorn.MainThread());
  ASSERT_EQ(ended, WAIT_OBJECT_0) << "the second start did not end";
  EXPECT_EQ(FolderNow(qorn.Settings()), before) << "the second start wrote in the settings folder";
  std::wstring told = Boxes();
  EXPECT_NE(told.find(L"already running, but it does not answer"), std::wstring::npos) << StringToUtf8(told);
  EXPECT_EQ(told.find(L"import"), std::wstring::npos) << StringToUtf8(told);

  // The running Qorn saves everything as it ends.
  EXPECT_EQ(qorn.Close(), 0);
  for (const auto& [file, bytes] : archive)
    EXPECT_EQ(ReadFileBytes(ImportTemporaryPath(qorn.Settings() / file)), bytes)
        << file << ": a save took the import's new file";

  fs::remove(boxes);
  ASSERT_TRUE(qorn.Start()) << "the next Qorn did not start";
  EXPECT_EQ(qorn.Close(), 0);
  told = Boxes();
  EXPECT_NE(told.find(L"The import has now been finished"), std::wstring::npos) << StringToUtf8(told);
  EXPECT_EQ(qorn.ReadFile(Imported.string()), "imported");
  TSettingsRecords now;
  LoadSettingsFile(qorn.ReadFile("stg.db"), now);
  EXPECT_EQ(now.Main.KeyPressCount, 4321) << "the settings are not the imported ones";
  EXPECT_FALSE(qorn.Exists(StringToAnsi(ImportJournalFileName)));
}

// A note that cannot be read: the start leaves it with every file as they are, tells
// the user where they are, and its saves take none of them.
TEST_F(ImportSettledAtStart, AnUnreadableNoteIsLeftWithEveryFileAndTheUserIsTold) {
  WriteSettings("English");
  qorn.WriteFile(StringToAnsi(ImportJournalFileName), "qorn-import 2\nstate commit\nfile stg");
  const std::string waiting = qorn.ReadFile("stg.db") + std::string(8, 'x');
  WriteFileBytes(ImportTemporaryPath(qorn.Settings() / "stg.db"), waiting);
  WriteFileBytes(ImportTemporaryPath(qorn.Settings() / "stgex.ini"), "[QornMain]\r\n");
  // The box itself, as the user sees it.
  SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", nullptr);
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = qorn.FindOwnWindow(L"#32770", L"Qorn")) != nullptr; }, 20s))
      << "the user was not told";
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the static text of a message box
  const std::wstring told = text;
  EXPECT_NE(told.find(L"Every file is left as it is"), std::wstring::npos) << StringToUtf8(told);
  EXPECT_NE(told.find(qorn.Settings().filename().wstring()), std::wstring::npos)
      << "where the files are: " << StringToUtf8(told);
  fs::create_directories(ScreenshotDir());
  EXPECT_TRUE(SaveWindowShot(box, ScreenshotDir() / "import_left_at_start.png"));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(qorn.Close(), 0);
  EXPECT_EQ(qorn.ReadFile(StringToAnsi(ImportJournalFileName)), "qorn-import 2\nstate commit\nfile stg");
  EXPECT_EQ(ReadFileBytes(ImportTemporaryPath(qorn.Settings() / "stg.db")), waiting);
  EXPECT_EQ(ReadFileBytes(ImportTemporaryPath(qorn.Settings() / "stgex.ini")), "[QornMain]\r\n");
  EXPECT_NE(qorn.ReadFile("stgex.ini"), "") << "the settings are still saved";
}

}  // namespace

namespace {

// The user's own settings, apart from the defaults where a first run would show.
TSettingsRecords UsersSettings(const char* language) {
  TSettingsRecords settings;
  settings.Main.optchecknewver = 0;
  settings.Main.optauto = 0;
  settings.Main.osdvolstep = 7;
  settings.Main.KeyPressCount = 9876;
  settings.Strings.LanguageName = language;
  settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
  CreateDefaultFonts(settings.Fonts);
  return settings;
}

// An import ended between moving the user's "stg.db" aside and putting its own in
// place, whose new "stg.db.new" has changed since: it cannot be finished. With
// anotherInTheWay, a file of the user's it had moved aside has another file in its
// place since, and waits beside it.
void LeaveImportThatCannotBeFinished(TQornInstall& qorn, const char* language, bool anotherInTheWay = false) {
  const std::string users = StoreSettingsFile(UsersSettings(language));
  TSettingsRecords imported = UsersSettings(language);
  imported.Main.osdvolstep = 3;
  TImportJournal journal;
  journal.State = TJournalState::jsCommit;
  journal.Files = {"stg.db"};
  journal.Marks = {MarkOf(StoreSettingsFile(imported))};
  if (anotherInTheWay) {
    journal.Files.push_back(Imported);
    journal.Marks.push_back(MarkOf("imported"));
    qorn.WriteFile(AsidePath(Imported).string(), "the user's own");
    qorn.WriteFile(Imported.string(), "come since");
  }
  ASSERT_TRUE(WriteImportJournal(qorn.Settings(), journal));
  qorn.WriteFile("stg.db.qorn-old", users);
  qorn.WriteFile("stg.db.new", StoreSettingsFile(imported) + "changed since");
}

}  // namespace

// The user's settings an import cannot be proven to have replaced are back in force
// at the start: no first run (no language or plug-in chooser, no default settings),
// and the user is told where the import's files are, in the settings' language.
TEST_F(ImportSettledAtStart, AnImportThatCannotBeFinishedPutsTheUsersSettingsBack) {
  for (const char* language : {"English", "Russian"}) {
    SCOPED_TRACE(language);
    fs::remove(boxes);
    for (const char* f : {"stg.db", "stg.db.new", "stg.db.qorn-old"}) qorn.Remove(f);
    LeaveImportThatCannotBeFinished(qorn, language);
    ASSERT_TRUE(qorn.Launch()) << "Qorn did not start";
    // The notice comes once Qorn is there.
    ASSERT_TRUE(WaitFor([&] { return Boxes().find(L'\n') != std::wstring::npos; }, 40s)) << "nothing was told";
    EXPECT_EQ(qorn.LanguageChoosersAnswered(), 0) << "a first run over the user's settings";
    EXPECT_EQ(qorn.PluginChoosersAnswered(), 0) << "a first run over the user's settings";
    const std::wstring told = Boxes();
    EXPECT_NE(told.find(std::string(language) == "English" ? L"your own files that it had moved aside are back"
                                                           : L"ваши файлы, которые он отодвинул, возвращены"),
              std::wstring::npos)
        << StringToUtf8(told);
    EXPECT_NE(told.find(qorn.Settings().filename().wstring()), std::wstring::npos) << "where: " << StringToUtf8(told);
    EXPECT_NE(told.find(L"stg.db.new"), std::wstring::npos) << "which files: " << StringToUtf8(told);
    EXPECT_EQ(qorn.Close(), 0);
    TSettingsRecords now;
    LoadSettingsFile(qorn.ReadFile("stg.db"), now);
    EXPECT_EQ(now.Main.osdvolstep, 7) << "the user's settings are not in force";
    EXPECT_GE(now.Main.KeyPressCount, 9876);
    EXPECT_EQ(now.Strings.LanguageName.str(), language);
    EXPECT_FALSE(qorn.Exists("stg.db.qorn-old"));
    EXPECT_TRUE(qorn.Exists("stg.db.new")) << "the import's file is kept";
    EXPECT_FALSE(qorn.Exists(StringToAnsi(ImportJournalFileName))) << "settled: not said again";
  }
}

// The notice itself, in both languages, as the user sees it: where the import left
// its file, and how to settle a file of the user's that waits beside its place.
TEST_F(ImportSettledAtStart, TheNoticeOfAnImportThatCannotBeFinishedAsTheUserSeesIt) {
  SetEnvironmentVariableW(L"QORN_MESSAGE_SINK", nullptr);
  for (const char* language : {"English", "Russian"}) {
    SCOPED_TRACE(language);
    for (const char* f : {"stg.db", "stg.db.new", "stg.db.qorn-old", "imported.txt", "imported.txt.qorn-old"})
      qorn.Remove(f);
    LeaveImportThatCannotBeFinished(qorn, language, true);
    ASSERT_TRUE(qorn.Launch()) << "Qorn did not start";
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = qorn.FindOwnWindow(L"#32770", L"Qorn")) != nullptr; }, 40s))
        << "the user was not told";
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 2048);
    EXPECT_NE(std::wstring(text).find(L"stg.db.new"), std::wstring::npos) << StringToUtf8(text);
    EXPECT_NE(std::wstring(text).find(L"imported.txt: "), std::wstring::npos) << StringToUtf8(text);
    fs::create_directories(ScreenshotDir());
    EXPECT_TRUE(SaveWindowShot(box, ScreenshotDir() / (std::string("import_unproven_at_start_") + language + ".png")));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(qorn.Close(), 0);
  }
}
