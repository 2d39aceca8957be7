#include "core/program/SettingsFolderHold.h"

#include "vcl/Win.h"

#include <cstdint>
#include <cwctype>
#include <string>

namespace {

// The folder's full path, as the file system compares it (case aside), hashed: a
// kernel object's name takes no backslash and only so many characters.
std::wstring HoldName(const std::filesystem::path& folder) {
  std::wstring path = folder.wstring();
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
  if (length > 0 && length < std::size(full)) path.assign(full, length);
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (wchar_t c : path) {
    const wchar_t folded = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
    hash = (hash ^ static_cast<std::uint16_t>(folded)) * 1099511628211ull;
  }
  wchar_t name[64];
  swprintf(name, std::size(name), L"Global\\QornSettingsFolder-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

TSettingsFolderHold::TSettingsFolderHold(const std::filesystem::path& folder)
    : hold_(CreateMutexW(nullptr, FALSE, HoldName(folder).c_str())) {
  // Another session's instance may hold it under rights that refuse us: held all the same.
  alone_ = hold_ && GetLastError() != ERROR_ALREADY_EXISTS;
}
