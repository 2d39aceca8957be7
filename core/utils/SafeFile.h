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
// Whether the name is a file of its own: not a folder, not a link.
bool IsPlainFile(const std::filesystem::path& file);

// The whole file, or its first maxBytes bytes (the readers take no more than their
// tables hold); nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes = SIZE_MAX);

// The temporary file a save of `target` writes first (same folder, so the
// replace is a rename on one volume). A name of the saves' own: an import's
// temporaries (ImportJournal.h) are never taken by a save.
std::filesystem::path SafeFileTemporaryPath(const std::filesystem::path& target);

// The bytes in a file made new where no file of that name is (false then, and that
// file untouched), flushed to the disk. False (and no file left) when it cannot be
// written completely.
bool WriteNewFlushedFile(const std::filesystem::path& file, std::string_view bytes);
// `from` replaces `target` in one step, durably. False when it could not; `from`
// is then left where it is.
bool ReplaceWithFile(const std::filesystem::path& from, const std::filesystem::path& target);

// Step one of a safe write: the bytes in the temporary file, flushed. The
// temporary is always a file made new: where its name is taken (a leftover, a link
// someone made) a file made new beside it takes the name over in one rename, which
// replaces the name itself, so a save never writes into, nor moves in, a file
// another name points to. False (and no temporary file left) when it cannot be
// written completely.
bool WriteSafeFileTemporary(const std::filesystem::path& target, std::string_view bytes);

// Step two: the temporary file replaces the target in one step; a temporary
// that cannot take its place is removed.
bool CommitSafeFileTemporary(const std::filesystem::path& target);

// Both steps. False when the target is unchanged because the write failed.
bool WriteWholeFileSafely(const std::filesystem::path& target, std::string_view bytes);
