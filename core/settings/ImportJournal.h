// The note an import keeps in the settings folder while it replaces files, so
// that a process ended half-way (a crash, the Task Manager, a power cut) is
// finished or undone by the next start before anything reads the settings.
//
// An import first writes every new file beside its target ("<name>.new", a name
// no save takes) with the journal in the state "prepare": ended there, the next
// start removes those temporaries (and the folders the import made) and the
// folder is as before. Once all of them are on the disk the journal turns to
// "commit" in one safe write; from then on the next start puts every remaining
// temporary in its place and the folder is exactly the archive's. The journal
// names each new file's size and SHA-256, so that a start says the import is
// finished only for files it has seen to be the archive's. One it cannot finish so
// is undone as far as each move can be shown to be the import's: the user's files
// back in their places, and the user told where each one is. No file is ever left
// with neither the user's copy nor the import's in force. A start never deletes a
// file the import did not write, nor moves one onto another.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The journal's own file in the settings folder (never exported, never imported).
inline constexpr wchar_t ImportJournalFileName[] = L"import.qorn-journal";

enum class TJournalState { jsPrepare, jsCommit };

// What a new file is: its size and SHA-256 (64 lower-case hex digits).
struct TFileMark {
  std::uint64_t Size = 0;
  std::string Sha256;
  bool operator==(const TFileMark&) const = default;
};
TFileMark MarkOf(std::string_view bytes);

struct TImportJournal {
  TJournalState State = TJournalState::jsPrepare;
  std::vector<std::filesystem::path> Files;  // the targets, relative to the settings folder
  // Each file's new bytes, in the order of Files; none in the journal of an older
  // Qorn (which cannot show a file is its own: it is finished only while every
  // temporary is still there).
  std::vector<TFileMark> Marks;
  std::vector<std::filesystem::path> Folders;  // folders the import made, in the order made
};

// The journal as its file holds it (UTF-8 paths, one a line), and back; nullopt
// for bytes that are not a whole journal, or that name one file twice (under names
// that may be one file on Windows, core/utils/FileNames.h: "stg.db", "STG.DB" and
// "stg.db."; a long name and its short one), or more files than an import writes.
// A journal that names a file as the import names one of its own (below) is none
// either. A journal with marks is "qorn-import 2"
// ("file <size> <sha256> <path>"), one without is "qorn-import 1" ("file <path>").
std::string StoreImportJournal(const TImportJournal& journal);
std::optional<TImportJournal> LoadImportJournal(const std::string& bytes);

// Written safely (the old journal or the new, never a mix); false when it could not be.
bool WriteImportJournal(const std::filesystem::path& settingsFolder, const TImportJournal& journal);
void RemoveImportJournal(const std::filesystem::path& settingsFolder);

// What an earlier run left of an import, settled. None when there was no journal.
enum class TImportRecovery { irNone, irUndone, irFinished, irUnreadable, irUnproven };
// irUnreadable: a journal that is not one (cut, edited, or naming one file twice):
// it stays where it is with every file, for the user to see; nothing is guessed.
// irUnproven: a file the journal names is neither beside its target nor in place as
// the journal says it (or could not be put there). The import is undone as far as
// it can be shown to be: each file of the user's that it had moved aside takes its
// place again, in one step over a new file shown to be the import's (which goes:
// the archive holds its bytes). A new file of the import's stays in force where no
// file of the user's is there to take its place, and one of the user's that cannot
// be put back without taking another file's place waits beside it, and the journal
// with it, so the next start says it again.
enum class TSettledPlace {
  spUsers,       // the user's own file is in force (put back, or never moved)
  spImports,     // the import's file stays in force: no file of the user's was there to take its place
  spUsersAside,  // the user's file waits as "<name>.qorn-old": another file stands in its place
  spNone,        // neither: no file of that name is there
};
struct TSettledFile {
  std::filesystem::path File;  // relative to the settings folder
  TSettledPlace Place = TSettledPlace::spUsers;
  bool operator==(const TSettledFile&) const = default;
};
struct TImportSettling {
  TImportRecovery Outcome = TImportRecovery::irNone;
  // irUnproven: what the import left, for the user to see, relative to the settings
  // folder: new files not shown to be its own, the old copies it could not put back,
  // its journal while it stays (in the journal's order, the journal last).
  std::vector<std::filesystem::path> Left;
  // irUnproven: each file the journal names and where it stands, in its order.
  std::vector<TSettledFile> Files;
};
TImportSettling SettleUnfinishedImport(const std::filesystem::path& settingsFolder);

// The temporary an import writes beside its target before it takes its place.
std::filesystem::path ImportTemporaryPath(const std::filesystem::path& target);

// A relative path that stays below its folder once joined (no root, "." or ".."),
// every part a name Windows keeps as written (none ending in a dot or a blank).
bool StaysInsideFolder(const std::filesystem::path& relative);

// What a file that stands aside during the swap is called ("<name>.qorn-old").
std::filesystem::path AsidePath(const std::filesystem::path& target);

// Among the files an import writes (relative to the settings folder, standing apart
// from each other: FirstPathNotApart), the first that may be one file
// (core/utils/FileNames.h: a long name and its short one too) with a name the import
// itself uses beside them, or one of whose folders may be: its journal and the
// journal's save temporaries, and any file's temporary, old copy or save temporary
// (ImportTemporaryPath, AsidePath, SafeFileTemporaryPath). nullopt when none does.
// Such a file would take the place of the import's own: an import that wrote it
// could be neither finished nor undone.
std::optional<std::size_t> FirstFileNamedAsImportsOwn(const std::vector<std::filesystem::path>& files);
