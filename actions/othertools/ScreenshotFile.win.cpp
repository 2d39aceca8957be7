#include "actions/othertools/ScreenshotFile.h"

#include "actions/othertools/OtherToolsCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Win.h"

#include <set>

namespace Actions {

std::wstring WriteScreenshotFile(const std::wstring& folder, const std::wstring& stamp, const std::wstring& extension,
                                 const std::vector<std::uint8_t>& bytes) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return folder;
  // Names another writer took between the look and the making of the file.
  std::set<std::wstring> taken;
  for (;;) {
    const auto name = FreeScreenshotName(folder, stamp, extension, [&](const std::wstring& n) {
      return taken.count(n) != 0 || GetFileAttributesW(n.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    if (!name) return folder;
    const TUniqueHandle file(
        CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return *name;
      taken.insert(*name);
      continue;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    if (ok) return {};
    // A full disk leaves no part of a picture behind.
    FILE_DISPOSITION_INFO info{};
    info.DeleteFileW = TRUE;
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &info, sizeof info);
    return *name;
  }
}

}  // namespace Actions
