// The box of a second start speaks the running Qorn's language: the one of its
// settings, else the one its first run would offer; English without language files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program/AlreadyRunning.h"
#include "testing/TempDir.h"

namespace {

const std::filesystem::path kLang = std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang";

TEST(AlreadyRunning, TheBoxSpeaksTheRunningQornsLanguage) {
  const std::wstring russian = L"Qorn уже запущен, но не отвечает.\r\n\r\n";
  const std::wstring english = L"Qorn is already running, but it does not answer.\r\n\r\n";
  qorn::testing::TempDir empty{"alreadyrunning"};
  const struct {
    std::filesystem::path folder;
    const wchar_t* settings;
    int ui;
    const std::wstring& starts;
  } cases[] = {
      {kLang, L"Russian", 1033, russian},  // the settings' language, whatever the system's
      {kLang, L"English", 1049, english},
      {kLang, L"", 1049, russian},  // no settings yet: as the first run would offer
      {kLang, L"", 1058, russian},
      {kLang, L"", 1033, english},
      {empty.path(), L"Russian", 1049, english},  // no language files: the program's own text
  };
  for (const auto& c : cases) {
    const std::wstring text = AlreadyRunningText(c.folder, c.settings, c.ui);
    EXPECT_EQ(text.rfind(c.starts, 0), 0u) << c.ui << " " << std::string(c.settings, c.settings + wcslen(c.settings));
  }
}

// After a start settled an import its last run was ended in, the user is told which
// way it went, in the language of the settings as they are now.
TEST(AlreadyRunning, TheImportSettledAtStartIsToldInTheSettingsLanguage) {
  const struct {
    TImportRecovery recovery;
    const wchar_t* settings;
    const wchar_t* says;  // empty: nothing is told
  } cases[] = {
      {TImportRecovery::irFinished, L"English", L"The import has now been finished"},
      {TImportRecovery::irUndone, L"English", L"The import has been undone"},
      {TImportRecovery::irFinished, L"Russian", L"Импорт теперь завершён"},
      {TImportRecovery::irUndone, L"Russian", L"Импорт отменён"},
      {TImportRecovery::irNone, L"English", L""},
      {TImportRecovery::irUnreadable, L"English", L"Every file is left as it is"},
      {TImportRecovery::irUnreadable, L"Russian", L"Все файлы оставлены как есть"},
      {TImportRecovery::irUnproven, L"English", L"your own files that it had moved aside are back in their places"},
      {TImportRecovery::irUnproven, L"Russian", L"ваши файлы, которые он отодвинул, возвращены на свои места"},
  };
  for (const auto& c : cases) {
    const std::wstring text = ImportRecoveryText(c.recovery, kLang, c.settings, 1033);
    SCOPED_TRACE(static_cast<int>(c.recovery));
    if (*c.says == 0) {
      EXPECT_EQ(text, L"");
    } else {
      EXPECT_NE(text.find(c.says), std::wstring::npos);
    }
  }
}

// An import undone as far as it could be names the folder and what it left there,
// the first ten files, one a line; one left as it is names the folder.
TEST(AlreadyRunning, TheNoticeSaysWhereTheImportsFilesAre) {
  TImportSettling unproven;
  unproven.Outcome = TImportRecovery::irUnproven;
  unproven.Left = {"stg.db.new", "profiles/main.gpf.new"};
  std::wstring text = ImportSettledText(unproven, L"C:\\Q\\AppData\\", kLang, L"English", 1033);
  const std::wstring profile = std::filesystem::path("profiles/main.gpf.new").make_preferred().wstring();
  EXPECT_NE(text.find(L"What the import left is kept in the settings folder below:\r\n\r\nC:\\Q\\AppData\\\r\n"
                      L"    stg.db.new\r\n    " +
                      profile),
            std::wstring::npos);
  for (const char* name : {"m0.new", "m1.new", "m2.new", "m3.new", "m4.new", "m5.new", "m6.new", "m7.new", "m8.new",
                           "m9.new", "m10.new", "m11.new"})
    unproven.Left.push_back(name);
  text = ImportSettledText(unproven, L"C:\\Q\\AppData\\", kLang, L"English", 1033);
  EXPECT_NE(text.find(L"    m7.new\r\n    \u2026"), std::wstring::npos);
  EXPECT_EQ(text.find(L"m8.new"), std::wstring::npos);

  const TImportSettling unreadable{TImportRecovery::irUnreadable, {}, {}};
  text = ImportSettledText(unreadable, L"C:\\Q\\AppData\\", kLang, L"Russian", 1033);
  EXPECT_TRUE(text.ends_with(L"\r\n\r\nC:\\Q\\AppData\\")) << text.size();
  EXPECT_EQ(ImportSettledText({TImportRecovery::irNone, {}, {}}, L"C:\\Q\\", kLang, L"English", 1033), L"");
  EXPECT_EQ(
      ImportSettledText({TImportRecovery::irFinished, {}, {}}, L"C:\\Q\\", kLang, L"English", 1033).find(L"C:\\Q"),
      std::wstring::npos);
}

// An import undone where the user's file was no longer there to take its place: the
// notice says which file is the import's and in force, and never that the user's
// own settings are; a file of the user's left beside is named with how to settle it.
TEST(AlreadyRunning, TheNoticeSaysWhereEachOfTheUsersFilesIs) {
  qorn::testing::TempDir dir{"importnotice"};
  const std::filesystem::path folder = dir.path();
  const std::string imported = "the archive's stg.db", ini = "[x]\r\n";
  TImportJournal journal;
  journal.State = TJournalState::jsCommit;
  journal.Files = {"stg.db", "stgex.ini", "profile.db"};
  journal.Marks = {MarkOf(imported), MarkOf(ini), MarkOf("a profile table")};
  // stg.db in place, its old copy removed by the import's end; profile.db's new
  // file lost; stgex.ini's old copy aside, and another file come in its place.
  qorn::testing::WriteFileBytes(folder / "stg.db", imported);
  qorn::testing::WriteFileBytes(folder / "stgex.ini.qorn-old", "the user's own");
  qorn::testing::WriteFileBytes(folder / "stgex.ini", "come since");
  ASSERT_TRUE(WriteImportJournal(folder, journal));
  const TImportSettling settled = SettleUnfinishedImport(folder);
  ASSERT_EQ(settled.Outcome, TImportRecovery::irUnproven);
  EXPECT_EQ(qorn::testing::ReadFileBytes(folder / "stg.db"), imported);

  const struct {
    const wchar_t* language;
    std::vector<std::wstring> says;
    const wchar_t* never;
  } cases[] = {
      {L"English",
       {L"\r\n\r\nstg.db: the imported file is in force;",
        L"\r\n\r\nstgex.ini: your own file waits as stgex.ini.qorn-old, since another file stands in its place. To "
        L"use yours, end Qorn, move stgex.ini out of the folder and rename stgex.ini.qorn-old to stgex.ini.",
        L"\r\n\r\nprofile.db: neither your own file nor the imported one is there",
        L"kept in the settings folder below:\r\n\r\nC:\\Q\\\r\n    stgex.ini.qorn-old\r\n    import.qorn-journal"},
       L"your settings are in force"},
      {L"Russian",
       {L"stg.db: действует импортированный файл", L"stgex.ini: ваш файл ждёт под именем stgex.ini.qorn-old"},
       L"действуют ваши настройки"},
  };
  for (const auto& c : cases) {
    const std::wstring text = ImportSettledText(settled, L"C:\\Q\\", kLang, c.language, 1033);
    for (const std::wstring& part : c.says) EXPECT_NE(text.find(part), std::wstring::npos) << text.size();
    EXPECT_EQ(text.find(c.never), std::wstring::npos);
  }
}

}  // namespace
