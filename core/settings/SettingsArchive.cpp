#include "core/settings/SettingsArchive.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "core/settings/SettingsBytes.h"

namespace {
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Folded(std::string_view path) {
  std::string out = NormalArchivePath(path);
  std::transform(out.begin(), out.end(), out.begin(), FoldAscii);
  return out;
}

bool IsDeviceName(std::string_view part) {
  // Windows takes the name before the first dot (and before trailing blanks) as the device.
  const std::size_t dot = part.find('.');
  std::string base(part.substr(0, dot));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), FoldAscii);
  static const std::array<std::string_view, 6> plain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  if (std::find(plain.begin(), plain.end(), base) != plain.end()) return true;
  if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"))) {
    const unsigned char d = static_cast<unsigned char>(base[3]);
    // The superscript digits of the common code pages name devices too.
    return (d >= '1' && d <= '9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
  }
  return false;
}

bool IsSafePart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  if (part.back() == '.' || part.back() == ' ') return false;
  for (const char ch : part) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return false;
    if (std::string_view("<>:\"|?*").find(ch) != std::string_view::npos) return false;
  }
  return !IsDeviceName(part);
}
}  // namespace

std::string NormalArchivePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

bool SameArchivePath(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

bool IsSafeArchivePath(std::string_view path) {
  if (path.empty() || path.size() > MaxArchivePathLength) return false;
  const std::string normal = NormalArchivePath(path);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = normal.find('\\', start);
    const std::string_view part = std::string_view(normal).substr(start, end == std::string::npos ? end : end - start);
    if (!IsSafePart(part)) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

std::string StoreSettingsArchive(const std::vector<TArchiveEntry>& entries) {
  TByteWriter w;
  w.I32(static_cast<std::int32_t>(entries.size()));
  for (const TArchiveEntry& e : entries) {
    w.I32(static_cast<std::int32_t>(e.Path.size()));
    w.Raw(e.Path.data(), e.Path.size());
    w.I32(static_cast<std::int32_t>(e.Data.size()));
    w.Raw(e.Data.data(), e.Data.size());
  }
  return w.Take();
}

TArchiveReadResult LoadSettingsArchive(std::string_view bytes) {
  TArchiveReadResult result;
  TByteReader r(bytes);
  const auto fail = [&](TArchiveError error, std::size_t at, std::string path = {}) {
    result.Entries.clear();
    result.Error = error;
    result.ErrorOffset = at;
    result.ErrorPath = std::move(path);
    return result;
  };
  // The smallest entry is its two lengths.
  constexpr std::size_t minEntry = 8;

  std::int32_t count = 0;
  if (!r.I32(count)) return fail(TArchiveError::aeTruncated, 0);
  if (count < 0 || static_cast<std::size_t>(count) > r.Left() / minEntry) return fail(TArchiveError::aeBadCount, 0);
  result.Entries.reserve(static_cast<std::size_t>(count));

  // Folded paths already taken, and the folders they need: a file may not stand where
  // another entry needs a folder, nor twice in one place.
  std::set<std::string> files, folders;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t entryAt = r.Position();
    std::int32_t pathLength = 0;
    if (!r.I32(pathLength)) return fail(TArchiveError::aeTruncated, entryAt);
    if (pathLength <= 0 || static_cast<std::size_t>(pathLength) > MaxArchivePathLength)
      return fail(TArchiveError::aeBadLength, entryAt);
    TArchiveEntry entry;
    entry.Path.resize(static_cast<std::size_t>(pathLength));
    if (!r.Raw(entry.Path.data(), entry.Path.size())) return fail(TArchiveError::aeTruncated, entryAt);
    if (!IsSafeArchivePath(entry.Path)) return fail(TArchiveError::aeUnsafePath, entryAt, entry.Path);
    entry.Path = NormalArchivePath(entry.Path);

    const std::size_t dataAt = r.Position();
    std::int32_t dataLength = 0;
    if (!r.I32(dataLength)) return fail(TArchiveError::aeTruncated, dataAt);
    if (dataLength < 0) return fail(TArchiveError::aeBadLength, dataAt);
    if (static_cast<std::size_t>(dataLength) > r.Left()) return fail(TArchiveError::aeTruncated, dataAt);
    entry.Data.resize(static_cast<std::size_t>(dataLength));
    if (dataLength > 0) r.Raw(entry.Data.data(), entry.Data.size());

    const std::string folded = Folded(entry.Path);
    if (files.contains(folded) || folders.contains(folded))
      return fail(TArchiveError::aeDuplicatePath, entryAt, entry.Path);
    for (std::size_t sep = folded.find('\\'); sep != std::string::npos; sep = folded.find('\\', sep + 1)) {
      const std::string folder = folded.substr(0, sep);
      if (files.contains(folder)) return fail(TArchiveError::aeDuplicatePath, entryAt, entry.Path);
      folders.insert(folder);
    }
    files.insert(folded);
    result.Entries.push_back(std::move(entry));
  }
  if (r.Left() != 0) return fail(TArchiveError::aeTrailingBytes, r.Position());
  return result;
}
