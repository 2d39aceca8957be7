// An import a run of Qorn was ended in is settled by the next start: finished or
// undone, and the user told which, in the language of the settings. A second start
// that finds the running Qorn not answering leaves it alone: that Qorn may be
// writing the import at this very moment.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include "core/program/tests/QornInstall.h"
#include "core/settings/ImportJournal.h"
#include "core/settings/SafeFile.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/StartProgram.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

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
    WriteFileBytes(SafeFileTemporaryPath(qorn.Settings() / Imported), "imported");
    TImportJournal journal;
    journal.State = state;
    journal.Files = {Imported};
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
    EXPECT_FALSE(fs::exists(SafeFileTemporaryPath(qorn.Settings() / Imported)));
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

TEST_F(ImportSettledAtStart, ASecondStartLeavesTheImportOfAQornThatDoesNotAnswer) {
  WriteSettings("English");
  ASSERT_TRUE(qorn.Start()) << "the first Qorn did not start";
  // The first Qorn's window thread stops answering, as one busy writing a big import.
  ASSERT_NE(SuspendThread(qorn.MainThread()), static_cast<DWORD>(-1));
  LeaveImport(TJournalState::jsPrepare);

  PROCESS_INFORMATION second{};
  ASSERT_TRUE(StartProgram(L"\"" + qorn.Program().wstring() + L"\"", qorn.Root().wstring(), second));
  const DWORD ended = WaitForSingleObject(second.hProcess, 60000);
  CloseHandle(second.hThread);
  CloseHandle(second.hProcess);
  ResumeThread(qorn.MainThread());
  ASSERT_EQ(ended, WAIT_OBJECT_0) << "the second start did not end";

  EXPECT_TRUE(qorn.Exists(StringToAnsi(ImportJournalFileName))) << "the import was settled beside the live Qorn";
  EXPECT_TRUE(fs::exists(SafeFileTemporaryPath(qorn.Settings() / Imported))) << "the import's new file was removed";
  EXPECT_EQ(qorn.ReadFile(Imported.string()), "before");
  const std::wstring told = Boxes();
  EXPECT_NE(told.find(L"already running, but it does not answer"), std::wstring::npos) << StringToUtf8(told);
  EXPECT_EQ(told.find(L"import"), std::wstring::npos) << StringToUtf8(told);
}

}  // namespace
