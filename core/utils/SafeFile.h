// Whole-file reads and crash-safe whole-file writes for the settings folder.
// A write goes to a temporary file beside the target, is flushed to the disk and
// only then replaces the target, so an interrupted save or a full disk leaves
// either the old file or the new one, never a mix.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What a look at a file found. Only a look that worked and found nothing is a
// missing file: one that failed (a drive not ready, a share gone, access refused)
// knows nothing of the file, which may well be there.
enum class TFileLook { Present, Missing, Failed };
// The file system's answer: on Windows "file not found" and "path not found" are a
// missing file, any other error a failed look; elsewhere ENOENT and ENOTDIR.
TFileLook LookAtFile(const std::filesystem::path& file);

// Whether anything has the name: a file, a folder, a link (whatever it points to).
bool NameTaken(const std::filesystem::path& file);
// Whether the name is a file of its own: not a folder, not a link. Under wine a
// link of the system's looks like the file it leads to in every attribute (and its
// handle is that file's): it is told by where the opened file lies.
bool IsPlainFile(const std::filesystem::path& file);
// The file removed when it is a plain file of its own, and only then: under wine a
// removal by name takes the file a link at that name leads to. False when nothing
// was removed.
bool RemovePlainFile(const std::filesystem::path& file);
// The folder removed when it is empty and a folder of its own, not a link to one
// (under wine a removal by name takes the empty folder a link leads to).
bool RemoveEmptyFolder(const std::filesystem::path& folder);
// The plain file of its own renamed: onto a free name, or with replace in place of
// whatever has that name (the name itself is replaced, never a file it leads to).
// False, and nothing moved, when `from` is no plain file of its own (under wine a
// rename by name moves the file a link leads to) or it could not be renamed.
bool MovePlainFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

// The whole file, or its first maxBytes bytes (the readers take no more than their
// tables hold); nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes = SIZE_MAX);

// The temporary file a save of `target` writes first (same folder, so the
// replace is a rename on one volume). A name of the saves' own: an import's
// temporaries (ImportJournal.h) are never taken by a save.
std::filesystem::path SafeFileTemporaryPath(const std::filesystem::path& target);

// What became of a file to be made new.
enum class TNewFile {
  Written,  // made and flushed
  Taken,    // something has the name (a file, a folder, a link, even one leading nowhere
            // that no look at the name shows): untouched
  Failed,   // the name is free but the file could not be written whole: none left
};
// The bytes in a file made new where nothing has that name, flushed to the disk.
TNewFile MakeNewFlushedFile(const std::filesystem::path& file, std::string_view bytes);
// The same, true only when written.
bool WriteNewFlushedFile(const std::filesystem::path& file, std::string_view bytes);
// `from` replaces `target` in one step, durably. False when it could not; `from`
// is then left where it is.
bool ReplaceWithFile(const std::filesystem::path& from, const std::filesystem::path& target);

// Step one of a safe write: the bytes in the temporary file, flushed. The
// temporary is always a file made new: where its name is taken (a leftover, a link
// someone made, one leading nowhere) a file made new at the next free name beside
// it takes the name over in one rename, which replaces the name itself, so a save
// never writes into, nor moves in, a file another name points to. False (and no
// temporary file left) when it cannot be written completely; inTheWay then names
// what has the temporary's name and could not be replaced, when that is why.
bool WriteSafeFileTemporary(const std::filesystem::path& target, std::string_view bytes,
                            std::filesystem::path* inTheWay = nullptr);

// Step two: the temporary file replaces the target in one step; a temporary
// that cannot take its place is removed.
bool CommitSafeFileTemporary(const std::filesystem::path& target);

// Both steps. False when the target is unchanged because the write failed.
bool WriteWholeFileSafely(const std::filesystem::path& target, std::string_view bytes);
