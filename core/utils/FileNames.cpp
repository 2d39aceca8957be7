#include "core/utils/FileNames.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {
// The upper-casing table of Windows (its RtlUpcaseUnicodeChar, as wine 8 has it;
// tests/file_names.win.cpp holds it to the running system's): runs of units
// [First, Last], every Step-th of them moved by Delta.
struct TUpperRun {
  char16_t First, Last;
  std::int32_t Delta;
  std::uint8_t Step;
};
constexpr TUpperRun kUpperRuns[] = {
    {0x0061, 0x007A, -32, 1},    {0x00E0, 0x00F6, -32, 1},   {0x00F8, 0x00FE, -32, 1},    {0x00FF, 0x00FF, 121, 1},
    {0x0101, 0x012F, -1, 2},     {0x0133, 0x0137, -1, 2},    {0x013A, 0x0148, -1, 2},     {0x014B, 0x0177, -1, 2},
    {0x017A, 0x017E, -1, 2},     {0x0180, 0x0180, 195, 1},   {0x0183, 0x0185, -1, 2},     {0x0188, 0x0188, -1, 1},
    {0x018C, 0x018C, -1, 1},     {0x0192, 0x0192, -1, 1},    {0x0195, 0x0195, 97, 1},     {0x0199, 0x0199, -1, 1},
    {0x019A, 0x019A, 163, 1},    {0x019E, 0x019E, 130, 1},   {0x01A1, 0x01A5, -1, 2},     {0x01A8, 0x01A8, -1, 1},
    {0x01AD, 0x01AD, -1, 1},     {0x01B0, 0x01B0, -1, 1},    {0x01B4, 0x01B6, -1, 2},     {0x01B9, 0x01B9, -1, 1},
    {0x01BD, 0x01BD, -1, 1},     {0x01BF, 0x01BF, 56, 1},    {0x01C6, 0x01C6, -2, 1},     {0x01C9, 0x01C9, -2, 1},
    {0x01CC, 0x01CC, -2, 1},     {0x01CE, 0x01DC, -1, 2},    {0x01DD, 0x01DD, -79, 1},    {0x01DF, 0x01EF, -1, 2},
    {0x01F3, 0x01F3, -2, 1},     {0x01F5, 0x01F5, -1, 1},    {0x01F9, 0x021F, -1, 2},     {0x0223, 0x0233, -1, 2},
    {0x023C, 0x023C, -1, 1},     {0x023F, 0x0240, 10815, 1}, {0x0242, 0x0242, -1, 1},     {0x0247, 0x024F, -1, 2},
    {0x0250, 0x0250, 10783, 1},  {0x0251, 0x0251, 10780, 1}, {0x0252, 0x0252, 10782, 1},  {0x0253, 0x0253, -210, 1},
    {0x0254, 0x0254, -206, 1},   {0x0256, 0x0257, -205, 1},  {0x0259, 0x0259, -202, 1},   {0x025B, 0x025B, -203, 1},
    {0x025C, 0x025C, 42319, 1},  {0x0260, 0x0260, -205, 1},  {0x0261, 0x0261, 42315, 1},  {0x0263, 0x0263, -207, 1},
    {0x0265, 0x0265, 42280, 1},  {0x0266, 0x0266, 42308, 1}, {0x0268, 0x0268, -209, 1},   {0x0269, 0x0269, -211, 1},
    {0x026A, 0x026A, 42308, 1},  {0x026B, 0x026B, 10743, 1}, {0x026C, 0x026C, 42305, 1},  {0x026F, 0x026F, -211, 1},
    {0x0271, 0x0271, 10749, 1},  {0x0272, 0x0272, -213, 1},  {0x0275, 0x0275, -214, 1},   {0x027D, 0x027D, 10727, 1},
    {0x0280, 0x0280, -218, 1},   {0x0282, 0x0282, 42307, 1}, {0x0283, 0x0283, -218, 1},   {0x0287, 0x0287, 42282, 1},
    {0x0288, 0x0288, -218, 1},   {0x0289, 0x0289, -69, 1},   {0x028A, 0x028B, -217, 1},   {0x028C, 0x028C, -71, 1},
    {0x0292, 0x0292, -219, 1},   {0x029D, 0x029D, 42261, 1}, {0x029E, 0x029E, 42258, 1},  {0x0371, 0x0373, -1, 2},
    {0x0377, 0x0377, -1, 1},     {0x037B, 0x037D, 130, 1},   {0x03AC, 0x03AC, -38, 1},    {0x03AD, 0x03AF, -37, 1},
    {0x03B1, 0x03C1, -32, 1},    {0x03C3, 0x03CB, -32, 1},   {0x03CC, 0x03CC, -64, 1},    {0x03CD, 0x03CE, -63, 1},
    {0x03D7, 0x03D7, -8, 1},     {0x03D9, 0x03EF, -1, 2},    {0x03F2, 0x03F2, 7, 1},      {0x03F3, 0x03F3, -116, 1},
    {0x03F8, 0x03F8, -1, 1},     {0x03FB, 0x03FB, -1, 1},    {0x0430, 0x044F, -32, 1},    {0x0450, 0x045F, -80, 1},
    {0x0461, 0x0481, -1, 2},     {0x048B, 0x04BF, -1, 2},    {0x04C2, 0x04CE, -1, 2},     {0x04CF, 0x04CF, -15, 1},
    {0x04D1, 0x052F, -1, 2},     {0x0561, 0x0586, -48, 1},   {0x10D0, 0x10FA, 3008, 1},   {0x10FD, 0x10FF, 3008, 1},
    {0x13F8, 0x13FD, -8, 1},     {0x1D79, 0x1D79, 35332, 1}, {0x1D7D, 0x1D7D, 3814, 1},   {0x1D8E, 0x1D8E, 35384, 1},
    {0x1E01, 0x1E95, -1, 2},     {0x1EA1, 0x1EFF, -1, 2},    {0x1F00, 0x1F07, 8, 1},      {0x1F10, 0x1F15, 8, 1},
    {0x1F20, 0x1F27, 8, 1},      {0x1F30, 0x1F37, 8, 1},     {0x1F40, 0x1F45, 8, 1},      {0x1F51, 0x1F57, 8, 2},
    {0x1F60, 0x1F67, 8, 1},      {0x1F70, 0x1F71, 74, 1},    {0x1F72, 0x1F75, 86, 1},     {0x1F76, 0x1F77, 100, 1},
    {0x1F78, 0x1F79, 128, 1},    {0x1F7A, 0x1F7B, 112, 1},   {0x1F7C, 0x1F7D, 126, 1},    {0x1F80, 0x1F87, 8, 1},
    {0x1F90, 0x1F97, 8, 1},      {0x1FA0, 0x1FA7, 8, 1},     {0x1FB0, 0x1FB1, 8, 1},      {0x1FB3, 0x1FB3, 9, 1},
    {0x1FC3, 0x1FC3, 9, 1},      {0x1FD0, 0x1FD1, 8, 1},     {0x1FE0, 0x1FE1, 8, 1},      {0x1FE5, 0x1FE5, 7, 1},
    {0x1FF3, 0x1FF3, 9, 1},      {0x214E, 0x214E, -28, 1},   {0x2170, 0x217F, -16, 1},    {0x2184, 0x2184, -1, 1},
    {0x24D0, 0x24E9, -26, 1},    {0x2C30, 0x2C5F, -48, 1},   {0x2C61, 0x2C61, -1, 1},     {0x2C65, 0x2C65, -10795, 1},
    {0x2C66, 0x2C66, -10792, 1}, {0x2C68, 0x2C6C, -1, 2},    {0x2C73, 0x2C73, -1, 1},     {0x2C76, 0x2C76, -1, 1},
    {0x2C81, 0x2CE3, -1, 2},     {0x2CEC, 0x2CEE, -1, 2},    {0x2CF3, 0x2CF3, -1, 1},     {0x2D00, 0x2D25, -7264, 1},
    {0x2D27, 0x2D27, -7264, 1},  {0x2D2D, 0x2D2D, -7264, 1}, {0xA641, 0xA66D, -1, 2},     {0xA681, 0xA69B, -1, 2},
    {0xA723, 0xA72F, -1, 2},     {0xA733, 0xA76F, -1, 2},    {0xA77A, 0xA77C, -1, 2},     {0xA77F, 0xA787, -1, 2},
    {0xA78C, 0xA78C, -1, 1},     {0xA791, 0xA793, -1, 2},    {0xA794, 0xA794, 48, 1},     {0xA797, 0xA7A9, -1, 2},
    {0xA7B5, 0xA7C3, -1, 2},     {0xA7C8, 0xA7CA, -1, 2},    {0xA7D1, 0xA7D1, -1, 1},     {0xA7D7, 0xA7D9, -1, 2},
    {0xA7F6, 0xA7F6, -1, 1},     {0xAB53, 0xAB53, -928, 1},  {0xAB70, 0xABBF, -38864, 1}, {0xFF41, 0xFF5A, -32, 1},
};
}  // namespace

char16_t FileNameUpper(char16_t unit) {
  // Most names are ASCII: their letters without a search of the runs (the first run).
  if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
  // The runs are sorted and do not overlap: the last one starting at or below the unit.
  const auto after = std::upper_bound(std::begin(kUpperRuns), std::end(kUpperRuns), unit,
                                      [](char16_t u, const TUpperRun& r) { return u < r.First; });
  if (after == std::begin(kUpperRuns)) return unit;
  const TUpperRun& run = *std::prev(after);
  if (unit > run.Last || (unit - run.First) % run.Step != 0) return unit;
  return static_cast<char16_t>(unit + run.Delta);
}

std::u16string FileNameUnits(const std::filesystem::path& path) {
#ifdef _WIN32
  std::wstring wide = path.generic_wstring();
  return std::u16string(wide.begin(), wide.end());
#else
  // UTF-8 as far as it is UTF-8; any other byte stands for itself, above the
  // characters (a lone low surrogate, as Python keeps such bytes).
  const std::string bytes = path.generic_string();
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
    bool whole = n > 0 && i + n <= bytes.size();
    for (std::size_t k = 1; whole && k < n; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) whole = false;
      c = (c << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and beyond U+10FFFF are no UTF-8.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (whole && (c < least[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) whole = false;
    if (!whole) {
      out += static_cast<char16_t>(0xDC00 + lead);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += n;
  }
  return out;
#endif
}

#ifndef _WIN32
int CompareFileNames(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = FileNameUpper(a[i]), y = FileNameUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
#endif

bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b) {
  return CompareFileNames(FileNameUnits(a), FileNameUnits(b)) == 0;
}

bool FileNameEndsWith(const std::filesystem::path& path, std::u16string_view suffix) {
  const std::u16string name = FileNameUnits(path.filename());
  return name.size() >= suffix.size() &&
         CompareFileNames(std::u16string_view(name).substr(name.size() - suffix.size()), suffix) == 0;
}

std::u16string FoldedFileName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& unit : out) unit = FileNameUpper(unit);
  return out;
}

bool IsKeptFileName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." && name.back() != u'.' && name.back() != u' ';
}

namespace {
// Name and extension at the last dot (none: all name).
std::pair<std::u16string_view, std::u16string_view> SplitExtension(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Whether `part` (of a short name) is where `of` begins, unit by unit as the file
// system folds them; "_" in the short name stands for a unit it could not hold.
bool BeginsLike(std::u16string_view part, std::u16string_view of) {
  if (part.size() > of.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i)
    if (part[i] != u'_' && FileNameUpper(part[i]) != FileNameUpper(of[i])) return false;
  return true;
}

// A name of the short form: up to eight units, and up to three after a single dot,
// none a blank or one short names leave out. Short names hold the letters of the
// system's OEM code page; a name of ASCII alone is its own short name for certain
// (the file system gives it no other).
bool IsShortForm(std::u16string_view name, bool asciiOnly) {
  const auto [base, ext] = SplitExtension(name);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || base.find(u'.') != std::u16string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [asciiOnly](char16_t c) {
    return c > u' ' && (c < 0x80 || !asciiOnly) && std::u16string_view(u"+,;=[]").find(c) == std::u16string_view::npos;
  });
}

std::u16string WithoutDotsAndBlanks(std::u16string_view s) {
  std::u16string out;
  for (char16_t c : s)
    if (c != u'.' && c != u' ') out += c;
  return out;
}

bool MayBeShortNameOf(std::u16string_view shortName, std::u16string_view longName) {
  // The form of a short name: up to eight units, a "~" among them, and up to three
  // after a single dot.
  const auto [base, ext] = SplitExtension(shortName);
  const std::size_t tilde = base.find(u'~');
  if (!IsShortForm(shortName, false) || tilde == std::u16string_view::npos) return false;
  // A name of that form is its own short name.
  if (CompareFileNames(shortName, longName) == 0 || IsShortForm(longName, true)) return false;
  // Its letters before the "~" begin the long name's, as it is or without the dots
  // and blanks NTFS leaves out; its extension is the first letters of the long one's.
  const auto [longBase, longExt] = SplitExtension(longName);
  const std::u16string_view letters = base.substr(0, tilde);
  if (!BeginsLike(letters, longBase) && !BeginsLike(letters, WithoutDotsAndBlanks(longBase))) return false;
  const std::u16string kept = WithoutDotsAndBlanks(longExt);
  for (const std::u16string_view e : {longExt, std::u16string_view(kept)})
    if (ext.size() == std::min<std::size_t>(3, e.size()) && BeginsLike(ext, e)) return true;
  return false;
}
}  // namespace

bool MayBeOneFile(std::u16string_view a, std::u16string_view b) {
  return CompareFileNames(a, b) == 0 || MayBeShortNameOf(a, b) || MayBeShortNameOf(b, a);
}

std::optional<std::size_t> FirstPathNotApart(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::vector<std::u16string>> parts;
  parts.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<std::u16string>& mine = parts.emplace_back();
    for (const std::filesystem::path& part : paths[i]) mine.push_back(FileNameUnits(part));
    // One path is another's file, or its folder, when all the parts they both have
    // may be one.
    for (std::size_t j = 0; j < i; ++j) {
      const std::vector<std::u16string>& other = parts[j];
      const std::size_t n = std::min(mine.size(), other.size());
      std::size_t k = 0;
      while (k < n && MayBeOneFile(mine[k], other[k])) ++k;
      if (k == n) return i;
    }
  }
  return std::nullopt;
}
