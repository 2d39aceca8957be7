// File names compared as Windows compares them: two names are one file when their
// UTF-16 units, each upper-cased with the system's table, are equal (NTFS and FAT
// compare so; nothing else is folded: a sharp s is not "SS", and no name is normalized).
// The settings folder's names (an archive's, an import note's, the leftovers of a
// save) are compared so wherever one name could stand for another's file.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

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

// For sets and maps of names: one entry per file.
struct TFileNameLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const { return CompareFileNames(a, b) < 0; }
};
