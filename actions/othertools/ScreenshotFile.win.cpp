#include "actions/othertools/ScreenshotFile.h"

#include "actions/othertools/OtherToolsCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

#include <set>

namespace Actions {

namespace {

bool WriteWhole(HANDLE file, const std::vector<std::uint8_t>& bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

}  // namespace

std::wstring WriteScreenshotFile(const std::wstring& folder, const std::wstring& stamp, const std::wstring& extension,
                                 const std::vector<std::uint8_t>& bytes, const TScreenshotWrite& write) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return folder;
  // Names another writer took between the look and the making of the file.
  std::set<std::wstring> taken;
  for (;;) {
    const auto name = FreeScreenshotName(folder, stamp, extension, [&](const std::wstring& n) {
      return taken.count(n) != 0 || GetFileAttributesW(n.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    if (!name) return folder;
    // DELETE too: a file that could not be written whole is removed through this
    // handle, before anyone else can open it under its name.
    TUniqueHandle file(
        CreateFileW(name->c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return *name;
      taken.insert(*name);
      continue;
    }
    if (write ? write(file.get(), bytes) : WriteWhole(file.get(), bytes)) return {};
    // A full disk leaves no part of a picture behind: the file goes as it is closed.
    FILE_DISPOSITION_INFO info{};
    info.DeleteFileW = TRUE;
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &info, sizeof info)) {
      // Still ours by name (made new, and shared with no one until now).
      file.reset();
      if (!DeleteFileW(name->c_str())) Trace(L"a screenshot written in part could not be removed");
    }
    return *name;
  }
}

}  // namespace Actions
