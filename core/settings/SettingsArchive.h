// The settings archive ("*.vbz"): every file of the settings folder in one file.
// Little-endian signed 32-bit integers, no header:
//   count, then per file: path length, path (system code page, relative to the
//   settings folder, '\' between folders, no terminator), data length, data.
// The reader trusts nothing of it: every count and length is bounded by what is
// left of the input, and a path must stay inside the folder it is unpacked into.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TArchiveEntry {
  std::string Path;  // relative, '\' between folders
  std::string Data;
};

enum class TArchiveError {
  aeNone,
  aeTruncated,      // a field or a file's data runs past the end
  aeBadCount,       // negative, or more files than the bytes could hold
  aeBadLength,      // a negative length, or a path longer than a path may be
  aeUnsafePath,     // absolute, drive, UNC, "..", a stream, a device name ...
  aeDuplicatePath,  // two files for one place (or a file where another needs a folder)
  aeTrailingBytes,  // bytes after the last file
};

struct TArchiveReadResult {
  std::vector<TArchiveEntry> Entries;
  TArchiveError Error = TArchiveError::aeNone;
  std::size_t ErrorOffset = 0;  // where in the input the fault was found
  std::string ErrorPath;        // the refused path, for aeUnsafePath and aeDuplicatePath
  bool Ok() const { return Error == TArchiveError::aeNone; }
};

// The longest path an entry may carry (bytes); longer ones could not be made anyway.
inline constexpr std::size_t MaxArchivePathLength = 1024;

// The archive's bytes. An entry's path is written as it is.
std::string StoreSettingsArchive(const std::vector<TArchiveEntry>& entries);

// All of it or nothing: on any fault Entries is empty. A count of 0 is an empty,
// sound archive.
TArchiveReadResult LoadSettingsArchive(std::string_view bytes);

// A path that names a file strictly inside the folder it is unpacked into, on
// Windows and elsewhere: relative parts separated by '\' (or '/'), none empty, ".",
// "..", ending in a dot or blank, holding a control character or any of <>:"|?*,
// or a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with or
// without an extension).
bool IsSafeArchivePath(std::string_view path);

// The path with '\' between its parts (the archive's own separator).
std::string NormalArchivePath(std::string_view path);

// Whether two archive paths name one file on a file system that ignores the case
// of ASCII letters (the archive's own check, whatever its code page; the import
// compares the names it unpacks as the file system does, FileNames.h).
bool SameArchivePath(std::string_view a, std::string_view b);
