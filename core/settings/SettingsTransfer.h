// The settings folder as a whole: its files packed into an archive and unpacked
// from one, and moved to another folder. Every change is all or nothing: the new
// files are written beside their targets first and only then take their places;
// any failure puts back what was there, so the folder is never half replaced.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/SettingsArchive.h"

// Paths between the file system and the archive's code page; nullopt when the
// code page cannot hold the name (it would come back as another name).
struct TArchivePathCodec {
  std::function<std::optional<std::string>(const std::filesystem::path&)> ToArchive;
  std::function<std::optional<std::filesystem::path>(std::string_view)> FromArchive;
};
// The system's code page on Windows, the bytes of the name elsewhere.
TArchivePathCodec SystemArchivePathCodec();

enum class TTransferError {
  teNone,
  teNothingToExport,   // the folder holds no file
  teUnreadable,        // a file (or the archive) could not be read
  teNameNotInCodePage, // a file name the archive cannot hold, or an archive name this system cannot
  teTooLarge,          // a file or the whole over what the archive may hold
  teDamaged,           // the archive is not sound (Archive says how)
  teRefused,           // a file of the archive is not what its name says (a damaged "stg.db" ...)
  teCannotWrite,       // a file could not be written or replaced; what was there is back
  teInTheWay,          // a file not its own where it writes beside a target (Problem); nothing changed
  teCannotRemove,      // a moved file could not leave the old folder; the move is undone
  teSameFolder,        // a move into itself or into a folder inside it
  teStopped,           // asked to stop before any file took its place; nothing changed
};

struct TTransferResult {
  TTransferError Error = TTransferError::teNone;
  TArchiveError Archive = TArchiveError::aeNone;
  std::filesystem::path Problem;  // the file it failed at, when there is one
  std::size_t Files = 0;          // files packed, unpacked or moved
  bool Ok() const { return Error == TTransferError::teNone; }
};

// Archives over these bounds are neither written nor read: a settings folder is a
// few hundred kilobytes in under two hundred files (64 profiles of two files, a
// few beside them), and an import reads the whole archive before it writes.
inline constexpr std::size_t MaxSettingsArchiveFiles = 1000;
inline constexpr std::size_t MaxSettingsArchiveBytes = 64u << 20;
// A file a move of the settings folder carries.
inline constexpr std::size_t MaxMovedFileBytes = 256u << 20;

// How a caller on another thread follows an import: asked before each file is
// written whether to stop (once the files begin to take their places the import
// goes to its end), told after each change on the disk.
struct TTransferControl {
  std::function<bool()> StopRequested;
  std::function<void()> Stepped;
};

// Every file below the folder, sorted, without the temporaries a safe write or an
// unfinished change leaves for a moment.
std::vector<std::filesystem::path> ListFilesRecursive(const std::filesystem::path& folder);

// Packs every file of the settings folder into the archive (never the archive
// itself, when it lies inside). The archive is written safely: an existing one is
// replaced only by a whole new one. Nothing is written when the folder is empty.
TTransferResult ExportSettingsArchive(const std::filesystem::path& settingsFolder, const std::filesystem::path& archive,
                                      const TArchivePathCodec& codec);

// Whether a file's bytes may be unpacked under its name (its path relative to the
// settings folder, '\' between folders).
using TArchiveContentCheck = std::function<bool(const TArchiveEntry& entry)>;
// The check the program's own files need: "stg.db" whole as the program writes it,
// "profile.db" whole entries, a profile a valid name and whole bindings.
bool IsAcceptableSettingsFile(const TArchiveEntry& entry);

// Reads and checks the whole archive, then writes its files into the settings
// folder; files the archive does not hold stay. On any failure every file is as it
// was and nothing is left behind. A journal in the folder (core/settings/ImportJournal.h)
// keeps the promise when the process is ended half-way: the next start's
// SettleUnfinishedImport makes the folder as before or exactly the archive's.
TTransferResult ImportSettingsArchive(const std::filesystem::path& archive, const std::filesystem::path& settingsFolder,
                                      const TArchivePathCodec& codec,
                                      const TArchiveContentCheck& check = IsAcceptableSettingsFile,
                                      const TTransferControl& control = {});

// Moves every file of one settings folder into another: copies them (replacing
// files of the same name there), reads the copies back, then removes the
// originals. On any failure both folders are as they were.
TTransferResult MoveSettingsFolder(const std::filesystem::path& from, const std::filesystem::path& to);
