// The note an import keeps in the settings folder while it replaces files, so
// that a process ended half-way (a crash, the Task Manager, a power cut) is
// finished or undone by the next start before anything reads the settings.
//
// An import first writes every new file beside its target ("<name>.new") with the
// journal in the state "prepare": ended there, the next start removes those
// temporaries (and the folders the import made) and the folder is as before.
// Once all of them are on the disk the journal turns to "commit" in one safe
// write; from then on the next start puts every remaining temporary in its place
// and the folder is exactly the archive's.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The journal's own file in the settings folder (never exported, never imported).
inline constexpr wchar_t ImportJournalFileName[] = L"import.qorn-journal";

enum class TJournalState { jsPrepare, jsCommit };

struct TImportJournal {
  TJournalState State = TJournalState::jsPrepare;
  std::vector<std::filesystem::path> Files;    // the targets, relative to the settings folder
  std::vector<std::filesystem::path> Folders;  // folders the import made, in the order made
};

// The journal as its file holds it (UTF-8 paths, one a line), and back; nullopt
// for bytes that are not a whole journal.
std::string StoreImportJournal(const TImportJournal& journal);
std::optional<TImportJournal> LoadImportJournal(const std::string& bytes);

// Written safely (the old journal or the new, never a mix); false when it could not be.
bool WriteImportJournal(const std::filesystem::path& settingsFolder, const TImportJournal& journal);
void RemoveImportJournal(const std::filesystem::path& settingsFolder);

// What an earlier run left of an import, settled. None when there was no journal.
enum class TImportRecovery { irNone, irUndone, irFinished, irUnreadable };
// irUnreadable: a journal that is not one (left where it is, with every file, for
// the user to see; nothing is guessed).
TImportRecovery RecoverUnfinishedImport(const std::filesystem::path& settingsFolder);

// A relative path that stays below its folder once joined (no root, "." or "..").
bool StaysInsideFolder(const std::filesystem::path& relative);

// What a file that stands aside during the swap is called ("<name>.qorn-old").
std::filesystem::path AsidePath(const std::filesystem::path& target);
