// The program page's language list, settings place and archive, the page in a
// window of the test over the program's services and settings folders of its own:
// the list changes the language and "stg.db"; an export imports back byte for byte
// and the settings read again; a damaged or hostile archive changes no file; a move
// to the program folder and back carries every file and the program's parts
// (settings, profiles, plug-in host, macros, trace) follow; a file another program
// holds open makes the move move nothing; and the page in English and Russian.
// The main window's close during an import is main_window.win.cpp's.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/mainwindow/tests/PageWindow.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsArchive.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsTransfer.h"
#include "testing/AnswerWatch.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Trace.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::WriteFileBytes;

namespace {
using TTree = std::map<std::wstring, std::string>;

// Every file and folder below the folder, with its bytes.
TTree Snapshot(const fs::path& folder) {
  TTree tree;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return tree;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::wstring rel = e.path().lexically_relative(folder).wstring();
    tree[rel + (e.is_directory() ? L"\\" : L"")] = e.is_directory() ? "" : ReadFileBytes(e.path());
  }
  return tree;
}

// The paths whose presence or bytes differ ("" when none), short enough to read.
std::string Differences(const TTree& now, const TTree& expected) {
  std::string out;
  for (const auto& [path, bytes] : now)
    if (auto it = expected.find(path); it == expected.end() || it->second != bytes) {
      out.append(" ").append(StringToAnsi(path));
    }
  for (const auto& [path, bytes] : expected)
    if (!now.contains(path)) out.append(" -").append(StringToAnsi(path));
  return out;
}

TTree FilesOnly(TTree tree) {
  for (auto it = tree.begin(); it != tree.end();) it = it->first.ends_with(L"\\") ? tree.erase(it) : std::next(it);
  return tree;
}

struct SettingsTransferPage : ::testing::Test {
  qorn::testing::TempDir dir{"stgtransfer"};
  fs::path settings = dir / "user" / "Qorn";
  fs::path program = dir / "program";
  std::unique_ptr<TQornProgram> qorn;  // outlives its window
  std::unique_ptr<TForm> form;
  TProgramSettingsFrame* page = nullptr;  // the form's
  qorn::testing::TRecordedMessages answers;
  std::unique_ptr<TDialogServiceOverride> useAnswers;
  TPageServices services;  // the program's, and what the main window adds for the page

  void SetUp() override {
    fs::create_directories(settings);
    fs::create_directories(program);
    SettingsFolder = FolderText(settings);
    qorn = std::make_unique<TQornProgram>();
    form = qorn::testing::NewPageWindow(L"program settings page");
    page = &qorn::testing::MakePageIn<TProgramSettingsFrame>(*form);
    const TAppliedSettings applied = qorn::testing::StartProgramFor(*qorn, *form);
    qorn->Language() = TLanguage(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
    // What the main window does for the page when the program changes the language
    // or reads the settings again.
    services = qorn->PageServices();
    services.SetLanguage = [this](const std::wstring& name) {
      if (!qorn->SetLanguage(name)) return false;
      page->ShowLanguage(name);
      TranslateComponents(qorn->Language(), *page);
      page->ShowStateTexts();
      return true;
    };
    services.ReloadSettings = [this] {
      qorn->ReloadSettings();
      page->ApplyStoredSettings(qorn::testing::ApplyAsAtStart(*qorn).FirstRun);
    };
    page->Use(services);
    page->ApplyStoredSettings(applied.FirstRun);
    ASSERT_TRUE(services.SetLanguage(L"English"));
    TSettingsTransferPage::THooks& hooks = page->SettingsTransfer().Hooks();
    hooks.UserDataFolder = [this] { return std::optional<fs::path>(dir / "user"); };
    hooks.ProgramFolder = program;
    useAnswers = std::make_unique<TDialogServiceOverride>(answers);
    // Files of an earlier run: settings, a profile, a macro in a folder of its own.
    ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));
    fs::create_directories(settings / "macros" / "deep");
    WriteFileBytes(settings / "macros" / "deep" / "m.mcr", "macro bytes");
    WriteFileBytes(settings / "macros" / "empty.mcr", "");
  }
  void TearDown() override {
    useAnswers.reset();
    page = nullptr;
    form.reset();
    if (qorn) {
      qorn->Settings().Records() = TSettingsRecords{};
      qorn->TearDown();
    }
    qorn.reset();
    SettingsFolder.clear();
    SettingsLoading = 0;
  }
  TMainSettings& mainSettings() { return qorn->Settings().Records().Main; }

  void Choose(Flat::TFlatComboBox& box, int index) {
    box.SetItemIndex(index);
    if (box.OnChange) box.OnChange(&box);
  }
  // Chooses the archive in the import's dialog and pumps until the import, which
  // runs beside the window, has ended.
  void Import(const fs::path& archive) {
    answers.files = {archive.wstring()};
    page->M_ImportSettingsClick(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !page->SettingsTransfer().Importing(); }, 120s)) << "the import did not end";
  }
  std::wstring LastMessage() const { return answers.texts.empty() ? L"" : answers.texts.back(); }
  std::wstring Message(const wchar_t* name) const { return qorn->Language().GetLngMessage(name); }
};
}  // namespace

TEST_F(SettingsTransferPage, TheLanguageListOffersTheFilesAndChangesTheLanguageAndItsSetting) {
  TStrings& items = *page->LangList->GetItems();
  ASSERT_GE(items.Count(), 2);
  // Each language by its own name, as its file writes it.
  EXPECT_GE(items.IndexOf(L"English"), 0);
  EXPECT_GE(items.IndexOf(L"Русский"), 0);
  EXPECT_EQ(items.IndexOf(L"Russian"), -1);
  EXPECT_EQ(page->LangList->GetItemIndex(), items.IndexOf(L"English")) << "the list shows the language in use";

  Choose(*page->LangList, items.IndexOf(L"Русский"));
  EXPECT_EQ(qorn->Language().CurrentLanguage(), L"Russian");
  EXPECT_TRUE(qorn->Language().IsRusLang());
  EXPECT_EQ(page->B_ie_settings->GetCaption(), qorn->Language().GetLngString(L"MainForm.B_ie_settings"));
  EXPECT_EQ(page->CB_SettingsSave->GetItems()->Get(1), L"в папке программы");
  EXPECT_EQ(page->FlatSpeedButton6->GetCaption(), L"Начать тест клавиш");
  EXPECT_EQ(page->ExportSettingsDialog->GetFilter(), L"Настройки Qorn (*.vbz)|*.vbz");
  EXPECT_EQ(page->ImportSettingsDialog->GetFilter(), L"Настройки Qorn (*.vbz)|*.vbz");
  ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));
  TSettingsRecords saved;
  LoadSettingsFile(ReadFileBytes(settings / "stg.db"), saved);
  EXPECT_EQ(saved.Strings.LanguageName.str(), "Russian");

  Choose(*page->LangList, items.IndexOf(L"English"));
  EXPECT_EQ(qorn->Language().CurrentLanguage(), L"English");
  EXPECT_EQ(page->CB_SettingsSave->GetItems()->Get(1), L"in the program's folder");
  EXPECT_EQ(page->ExportSettingsDialog->GetFilter(), L"Qorn settings (*.vbz)|*.vbz");
  EXPECT_EQ(qorn->Settings().Records().Strings.LanguageName.str(), "English");
}

TEST_F(SettingsTransferPage, ExportThenImportGivesBackEveryFileAndReadsTheSettingsAgain) {
  const fs::path archive = dir / "saved.vbz";
  mainSettings().optmultiact = 1;  // stored by the export's save
  answers.files = {archive.wstring()};
  page->M_ExportSettingsClick(nullptr);
  EXPECT_EQ(LastMessage(), Message(L"SettingsSaved"));
  EXPECT_EQ(answers.filters.back(), L"Qorn settings (*.vbz)|*.vbz");
  const TTree exported = Snapshot(settings);
  ASSERT_TRUE(fs::exists(archive));

  // Everything changes after the export; the import brings the files back.
  mainSettings().optmultiact = 0;
  ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));
  WriteFileBytes(settings / "macros" / "deep" / "m.mcr", "changed");
  Import(archive);
  EXPECT_EQ(LastMessage(), Message(L"SettingsImported"));
  EXPECT_EQ(Differences(Snapshot(settings), exported), "");
  EXPECT_EQ(mainSettings().optmultiact, 1) << "the imported settings are in force";
  EXPECT_TRUE(dynamic_cast<Flat::TFlatCheckBox*>(page->FindComponent(L"optmultiact"))->GetChecked());

  // Asked before an existing file is replaced; No leaves it.
  struct TSayNo : qorn::testing::TRecordedMessages {
    int MessageBox(HWND, const std::wstring& text, const std::wstring&, unsigned) override {
      texts.push_back(text);
      return IDNO;
    }
  } no;
  no.files = {archive.wstring()};
  TDialogServiceOverride useNo(no);
  const std::string before = ReadFileBytes(archive);
  mainSettings().optmultiact = 0;
  page->M_ExportSettingsClick(nullptr);
  ASSERT_EQ(no.texts.size(), 1u);
  EXPECT_EQ(no.texts[0], Message(L"OverwriteFileQ"));
  EXPECT_EQ(ReadFileBytes(archive), before);
}

TEST_F(SettingsTransferPage, AFileNameTheCodePageCannotHoldIsToldAndNoArchiveIsWritten) {
  // A macro named in a script no single-byte code page holds.
  WriteFileBytes(settings / "macros" / L"\u6f22\u5b57.mcr", "x");
  const fs::path archive = dir / "named.vbz";
  answers.files = {archive.wstring()};
  page->M_ExportSettingsClick(nullptr);
  EXPECT_FALSE(fs::exists(archive)) << "never written with the name garbled";
  ASSERT_FALSE(answers.texts.empty());
  EXPECT_TRUE(LastMessage().starts_with(Message(L"SettingsNameNotInCodePage"))) << StringToAnsi(LastMessage());
  EXPECT_NE(LastMessage().find(L"\u6f22\u5b57.mcr"), std::wstring::npos) << "the file is named";
}

TEST_F(SettingsTransferPage, TheImportKeepsThePlaceOfTheSettings) {
  // An archive made where the settings lived beside the program.
  mainSettings().CB_SettingsSave = 1;
  const fs::path archive = dir / "portable.vbz";
  answers.files = {archive.wstring()};
  page->M_ExportSettingsClick(nullptr);
  mainSettings().CB_SettingsSave = 0;
  Import(archive);
  EXPECT_EQ(mainSettings().CB_SettingsSave, 0);
  EXPECT_EQ(page->CB_SettingsSave->GetItemIndex(), 0);
}

TEST_F(SettingsTransferPage, DamagedAndHostileArchivesChangeNoFile) {
  const std::string goodStg = ReadFileBytes(settings / "stg.db");
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* told = L"SettingsArchiveDamaged";
  };
  std::string cut = StoreSettingsArchive({{"stg.db", goodStg}, {"macros\\deep\\m.mcr", "new"}});
  cut.resize(cut.size() - 2);
  const Case cases[] = {
      {"a path out of the folder after good files",
       StoreSettingsArchive({{"stg.db", goodStg}, {"macros\\deep\\m.mcr", "new"}, {"..\\..\\outside.txt", "x"}})},
      {"an absolute path", StoreSettingsArchive({{"C:\\windows\\temp\\qorn-x.txt", "x"}})},
      {"a drive-relative path", StoreSettingsArchive({{"C:qorn-x.txt", "x"}})},
      {"a server path", StoreSettingsArchive({{"\\\\srv\\share\\x.txt", "x"}})},
      {"a stream", StoreSettingsArchive({{"stg.db:hidden", "x"}})},
      {"a device", StoreSettingsArchive({{"CON", "x"}})},
      {"cut short", cut},
      {"a damaged stg.db", StoreSettingsArchive({{"macros\\deep\\m.mcr", "new"}, {"stg.db", "Stg v0.1"}})},
      {"a huge count", std::string("\xff\xff\xff\x7f", 4), L"SettingsArchiveTooLarge"},
  };
  const TSettingsRecords recordsBefore = qorn->Settings().Records();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path archive = dir / "hostile.vbz";
    WriteFileBytes(archive, c.bytes);
    const TTree before = Snapshot(dir.path());
    answers.texts.clear();
    Import(archive);
    EXPECT_EQ(Differences(Snapshot(dir.path()), before), "");
    EXPECT_FALSE(fs::exists(L"C:\\windows\\temp\\qorn-x.txt"));
    ASSERT_EQ(answers.texts.size(), 1u);
    const std::wstring told = Message(c.told);
    EXPECT_TRUE(answers.texts[0].starts_with(told.substr(0, told.find(L'%')))) << StringToAnsi(answers.texts[0]);
    EXPECT_EQ(StoreSettingsFile(qorn->Settings().Records()), StoreSettingsFile(recordsBefore))
        << "the settings were not read again";
  }
}

namespace {
// The text in a box of the system's, as the user sees it, shot to the file.
void ShootMessageBox(const std::wstring& text, const fs::path& shot) {
  std::thread box([text] { MessageBoxW(nullptr, text.c_str(), L"Qorn", MB_OK | MB_ICONWARNING); });
  HWND found = nullptr;
  const auto find = [&] {
    EnumWindows(
        [](HWND w, LPARAM out) {
          DWORD process = 0;
          GetWindowThreadProcessId(w, &process);
          wchar_t name[16] = {};
          GetClassNameW(w, name, 16);
          if (process != GetCurrentProcessId() || std::wstring(name) != L"#32770" || !IsWindowVisible(w)) return TRUE;
          *reinterpret_cast<HWND*>(out) = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found != nullptr;
  };
  EXPECT_TRUE(qorn::testing::WaitFor(find, 10s)) << "the box did not show";
  if (found) {
    EXPECT_TRUE(qorn::testing::SaveWindowShot(found, shot)) << shot;
    PostMessageW(found, WM_COMMAND, IDOK, 0);
  }
  box.join();
}
}  // namespace

// A file the import did not write where it writes a new file (one of the user's
// named so, one an earlier import left): nothing changes and nothing is removed, and
// the user is told which file is in the way and what to do, in the windows' language.
TEST_F(SettingsTransferPage, AFileInTheWayOfTheImportIsNamedAndKept) {
  const fs::path archive = dir / "plain.vbz";
  WriteFileBytes(archive, StoreSettingsArchive({{"macros\\deep\\m.mcr", "new"}}));
  WriteFileBytes(settings / "macros" / "deep" / "m.mcr.new", "the user's own");
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(language));
    ASSERT_TRUE(services.SetLanguage(language));
    const TTree before = Snapshot(dir.path());
    answers.texts.clear();
    Import(archive);
    EXPECT_EQ(Differences(Snapshot(dir.path()), before), "");
    ASSERT_EQ(answers.texts.size(), 1u);
    const std::wstring told = Message(L"SettingsImportInTheWay");
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(answers.texts[0].starts_with(told)) << StringToAnsi(answers.texts[0]);
    EXPECT_NE(answers.texts[0].find((settings / "macros" / "deep" / "m.mcr.new").wstring()), std::wstring::npos);
    ShootMessageBox(answers.texts[0],
                    qorn::testing::ScreenshotDir() / ("settings_import_in_the_way_" + StringToAnsi(language) + ".png"));
  }
}

std::string ManyFilesArchive(std::size_t files, const std::string& stg) {
  std::vector<TArchiveEntry> entries = {{"stg.db", stg}};
  for (std::size_t i = 0; i < files; ++i) entries.push_back({"macros\\bulk\\" + std::to_string(i) + ".mcr", "x"});
  return StoreSettingsArchive(entries);
}

TEST_F(SettingsTransferPage, ThePageAnswersWhileAnArchiveIsImportedAndItsSettingsComeInAtTheEnd) {
  mainSettings().optmultiact = 1;
  ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));
  const fs::path archive = dir / "many.vbz";
  WriteFileBytes(archive, ManyFilesArchive(MaxSettingsArchiveFiles - 1, ReadFileBytes(settings / "stg.db")));
  mainSettings().optmultiact = 0;
  ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));

  form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
  form->Show();
  qorn::testing::TAnswerWatch pinger(form->GetHandle(), 60s);
  answers.files = {archive.wstring()};
  page->M_ImportSettingsClick(nullptr);
  // Back in the page's loop before the import has ended: nothing told, nothing
  // read in yet, and the controls that would start another change wait.
  EXPECT_TRUE(page->SettingsTransfer().Importing());
  EXPECT_TRUE(answers.texts.empty());
  EXPECT_EQ(mainSettings().optmultiact, 0);
  EXPECT_FALSE(page->B_ie_settings->GetEnabled());
  EXPECT_FALSE(page->CB_SettingsSave->GetEnabled());
  Pump(100ms);
  if (page->SettingsTransfer().Importing())
    qorn::testing::SaveWindowShot(form->GetHandle(),
                                  qorn::testing::ScreenshotDir() / "settings_program_frame_importing.png");
  ASSERT_TRUE(PumpUntil([&] { return !page->SettingsTransfer().Importing(); }, 300s));
  const int answeredDuring = pinger.Answered();
  pinger.Stop();
  std::printf("import of %zu files: the page answered %d times, the longest answer took %d ms\n",
              MaxSettingsArchiveFiles, answeredDuring, pinger.WorstMs());
  EXPECT_EQ(LastMessage(), Message(L"SettingsImported"));
  EXPECT_EQ(mainSettings().optmultiact, 1) << "the archive's settings are in force";
  EXPECT_TRUE(fs::exists(settings / "macros" / "bulk" / "998.mcr"));
  EXPECT_TRUE(page->B_ie_settings->GetEnabled());
  EXPECT_TRUE(page->CB_SettingsSave->GetEnabled());
}

TEST_F(SettingsTransferPage, AnArchiveOfTwentyThousandFilesIsRefusedSayingTheBounds) {
  const fs::path archive = dir / "huge.vbz";
  WriteFileBytes(archive, ManyFilesArchive(20000, ReadFileBytes(settings / "stg.db")));
  const TTree before = Snapshot(settings);
  qorn::testing::TAnswerWatch pinger(form->GetHandle(), 60s);
  Import(archive);
  pinger.Stop();
  std::printf("refusal of 20 000 files: the longest answer of the page took %d ms\n", pinger.WorstMs());
  EXPECT_EQ(Differences(Snapshot(settings), before), "");
  ASSERT_EQ(answers.texts.size(), 1u);
  const std::wstring& told = answers.texts[0];
  EXPECT_NE(told.find(std::to_wstring(MaxSettingsArchiveFiles)), std::wstring::npos) << StringToAnsi(told);
  EXPECT_NE(told.find(std::to_wstring(MaxSettingsArchiveBytes >> 20)), std::wstring::npos) << StringToAnsi(told);
  EXPECT_EQ(told.find(L'%'), std::wstring::npos) << StringToAnsi(told);
}

TEST_F(SettingsTransferPage, EmptyListsOfTheArchiveAreInForceAndSavedSo) {
  WriteFileBytes(settings / "stgex.ini",
                 "[QornMain]\r\nIgnoredPrograms=C:\\notepad.exe\r\n[Wallpapers]\r\nWallpapersFoldersList=C:\\pics\r\n");
  page->SettingsTransfer().Hooks().Reload();
  ASSERT_EQ(qorn->ExtSettings().IgnoredPrograms, std::vector<std::string>{"C:\\notepad.exe"});
  ASSERT_EQ(qorn->ExtSettings().WallpaperFolders, std::vector<std::string>{"C:\\pics"});

  const fs::path archive = dir / "empty-lists.vbz";
  WriteFileBytes(archive, StoreSettingsArchive({{"stgex.ini",
                                                 "[QornMain]\r\nIgnoredPrograms=\r\n[Wallpapers]\r\n"
                                                 "WallpapersFoldersList=\r\n"}}));
  Import(archive);
  EXPECT_EQ(LastMessage(), Message(L"SettingsImported"));
  EXPECT_TRUE(qorn->ExtSettings().IgnoredPrograms.empty());
  EXPECT_TRUE(qorn->ExtSettings().WallpaperFolders.empty());
  ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));
  const std::string ini = ReadFileBytes(settings / "stgex.ini");
  EXPECT_EQ(ini.find("notepad"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("pics"), std::string::npos) << ini;
}

TEST_F(SettingsTransferPage, MovingToTheProgramFolderAndBackCarriesEveryFile) {
  // Started with /trace: its lines go to "trace.log" in the settings folder.
  SetTraceFile(settings / "trace.log");
  const TOnExit traceOff([] { SetTraceFile({}); });
  Trace(L"before the move");
  ASSERT_TRUE(qorn->HasPlugins());
  // Every part of the program that reads or writes in the settings folder uses this one.
  const auto followed = [&](const fs::path& folder) {
    EXPECT_EQ(qorn->Settings().Folder(), folder);
    EXPECT_EQ(qorn->ProfileStore().Folder(), folder);
    EXPECT_EQ(qorn->Plugins().settingsFolder(), folder) << "plugins.db and the plug-ins' failure records";
    EXPECT_EQ(qorn->ActionServices().SettingsFolder(), folder) << "the quick macros' and the wallpapers' files";
    EXPECT_TRUE(fs::is_directory(folder / "macros"));
    EXPECT_EQ(TraceFile(), folder / "trace.log");
    EXPECT_EQ(SettingsFolder, FolderText(folder));
  };
  const TTree files = FilesOnly(Snapshot(settings));
  Choose(*page->CB_SettingsSave, 1);
  const fs::path portable = program / "AppData";
  EXPECT_TRUE(answers.texts.empty()) << StringToAnsi(LastMessage());
  EXPECT_EQ(mainSettings().CB_SettingsSave, 1);
  followed(portable);
  EXPECT_TRUE(fs::exists(portable / "portable_on"));
  TTree there = FilesOnly(Snapshot(portable));
  there.erase(L"portable_on");
  EXPECT_EQ(Differences(there, files), "");
  EXPECT_TRUE(FilesOnly(Snapshot(settings)).empty()) << "nothing stays behind";
  // The next save and the next trace line go to the new place.
  mainSettings().optmultiact = 1;
  ASSERT_TRUE(qorn->Settings().saveprogramsetting(qorn->KeyPressCount()));
  EXPECT_FALSE(fs::exists(settings / "stg.db"));
  Trace(L"after the move");
  const std::string trace = ReadFileBytes(portable / "trace.log");
  EXPECT_NE(trace.find("before the move"), std::string::npos) << trace;
  EXPECT_NE(trace.find("after the move"), std::string::npos) << trace;
  EXPECT_FALSE(fs::exists(settings / "trace.log"));

  Choose(*page->CB_SettingsSave, 0);
  EXPECT_TRUE(answers.texts.empty()) << StringToAnsi(LastMessage());
  EXPECT_EQ(mainSettings().CB_SettingsSave, 0);
  followed(settings);
  EXPECT_FALSE(fs::exists(portable / "portable_on")) << "the next start must not take the program folder";
  EXPECT_TRUE(fs::exists(settings / "portable_on")) << "it moved along with the others";
  EXPECT_TRUE(FilesOnly(Snapshot(portable)).empty());
}

TEST_F(SettingsTransferPage, AMoveThatCannotTakeAFileMovesNothing) {
  // Another program holds one file open without sharing it. A busy machine may take
  // long to start it: the wait is for it to hold the file or to end (it could not
  // open it), within the two minutes the program lives.
  const fs::path held = settings / "macros" / "deep" / "m.mcr";
  qorn::testing::Process holder(fs::path(QORN_BINARY_DIR) / "bin" / "hold_file.exe", L"\"" + held.wstring() + L"\"");
  const auto isHeld = [&] {
    const TUniqueHandle tried(CreateFileW(held.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    return tried.get() == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
  };
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return isHeld() || !holder.running(); }, 120s) && isHeld())
      << "the other program never held the file ("
      << (holder.running() ? "still starting" : "it ended with " + std::to_string(holder.wait(0ms))) << ")";
  const TTree before = Snapshot(dir.path());
  Choose(*page->CB_SettingsSave, 1);
  EXPECT_EQ(Differences(Snapshot(dir.path()), before), "");
  EXPECT_EQ(mainSettings().CB_SettingsSave, 0);
  EXPECT_EQ(page->CB_SettingsSave->GetItemIndex(), 0) << "the box is set back";
  EXPECT_EQ(FolderText(qorn->Settings().Folder()), FolderText(settings));
  ASSERT_FALSE(answers.texts.empty());
  EXPECT_TRUE(LastMessage().starts_with(Message(L"CantSaveStgL"))) << StringToAnsi(LastMessage());
}

TEST_F(SettingsTransferPage, ScreenshotsOfTheProgramPageInEnglishAndRussian) {
  form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
  form->Show();
  page->FlatSpeedButton6Click(nullptr);  // the test runs: its fifteen rows show
  std::vector<std::vector<std::wstring>> rows;
  for (int i = 0; i < 15; ++i)
    rows.push_back({std::to_wstring(65 + i), L"30", std::wstring(1, wchar_t(L'A' + i)), L"LCtrl "});
  TKeyTestList(*page->testtable).ShowRows(rows);
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(services.SetLanguage(language));
    Pump(200ms);
    // The fifteen rows of the key test in view, under captions shown whole.
    EXPECT_GE(SendMessageW(page->testtable->GetHandle(), LVM_GETCOUNTPERPAGE, 0, 0), 15);
    EXPECT_EQ(qorn::testing::CutColumnCaptions(page->testtable->GetHandle()), std::vector<std::wstring>{})
        << StringToAnsi(language);
    const fs::path shot =
        qorn::testing::ScreenshotDir() / ("settings_program_frame_" + StringToAnsi(language) + ".png");
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot)) << shot;
    // The language list dropped: as tall as its languages.
    page->LangList->SetDroppedDown(true);
    Pump(100ms);
    RECT list{};
    GetWindowRect(page->LangList->GetListHandle(), &list);
    const int line = static_cast<int>(SendMessageW(page->LangList->GetHandle(), CB_GETITEMHEIGHT, 0, 0));
    EXPECT_LE(list.bottom - list.top, page->LangList->GetItems()->Count() * line + 4);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        form->GetHandle(), {page->LangList->GetListHandle()},
        qorn::testing::ScreenshotDir() / ("settings_frame_language_list_" + StringToAnsi(language) + ".png")));
    page->LangList->SetDroppedDown(false);
    Pump(50ms);
  }
  page->FlatSpeedButton6Click(nullptr);
}
