// The one rule of Qorn for "one file on Windows". Two names are one file when their
// UTF-16 units, each upper-cased with the system's table, are equal (NTFS and FAT
// compare so; nothing else is folded: a sharp s is not "SS", and no name is
// normalized). Two more ways make two names one file: Windows drops the dots and
// blanks a name ends in ("stg.db." opens "stg.db"), and a long name has a short
// one beside it ("LONGFI~1.MCR" opens "longfilename.mcr"), which names alone cannot
// tell for certain. So names that come from outside and must stay apart (an
// archive's, an import note's) are refused when one ends in a dot or blank, or when
// two may be one file; paths are looked up by their folded units. Portable code: the
// native build compares by the same table.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A total order of names by their upper-cased units: 0 when they are one file.
// Windows asks the system (CompareStringOrdinal, ignoring case); elsewhere the
// same table is kept here (FileNameUpper).
int CompareFileNames(std::u16string_view a, std::u16string_view b);

// The unit upper-cased as the Windows table does it.
char16_t FileNameUpper(char16_t unit);

// A path as UTF-16 units, parts joined by '/' (a name the system's encoding cannot
// read keeps each such byte as a unit of its own, so no two names become one).
std::u16string FileNameUnits(const std::filesystem::path& path);

// Whether two paths, part by part, name one file.
bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b);
// Whether the last part of the path ends with the suffix, compared so.
bool FileNameEndsWith(const std::filesystem::path& path, std::u16string_view suffix);

// The units upper-cased, unit by unit (a key under which one file's spellings meet).
std::u16string FoldedFileName(std::u16string_view name);

// Whether Windows keeps the name (one part of a path) as it is written: not empty,
// ".", "..", nor ending in a dot or a blank.
bool IsKeptFileName(std::u16string_view name);

// Whether two names (one part each) may be one file: the same as the file system
// compares them, or one may be the short name a file system gives the other (its
// first letters, a "~" and more, its extension's first three letters: "LONGFI~1.MCR"
// on NTFS, "LONG~AB1.MCR" under wine; a letter a short name cannot hold comes out as
// "_", which stands for any).
bool MayBeOneFile(std::u16string_view a, std::u16string_view b);

// Among relative paths, the first whose file may be one another path names before
// it, or that stands where another needs a folder (or needs one where another file
// stands); nullopt when they all stand apart. Each path is weighed against every
// other: for the few hundred files of a settings folder, not for millions.
std::optional<std::size_t> FirstPathNotApart(const std::vector<std::filesystem::path>& paths);
