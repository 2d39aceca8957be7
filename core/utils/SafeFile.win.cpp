#include "core/utils/SafeFile.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Win.h"

TFileLook LookAtFile(const std::filesystem::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return TFileLook::Present;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFileLook::Missing : TFileLook::Failed;
}

bool WriteNewFlushedFile(const std::filesystem::path& file, std::string_view bytes) {
  bool ok = true;
  {
    // CREATE_NEW follows no link: a link of that name is a name taken.
    const TUniqueHandle f(
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.get() == INVALID_HANDLE_VALUE) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
      const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
      DWORD written = 0;
      if (!WriteFile(f.get(), p, chunk, &written, nullptr) || written == 0) {
        ok = false;
        break;
      }
      p += written;
      left -= written;
    }
    if (ok && !FlushFileBuffers(f.get())) ok = false;
  }
  if (!ok) DeleteFileW(file.c_str());
  return ok;
}

bool ReplaceWithFile(const std::filesystem::path& from, const std::filesystem::path& target) {
  return MoveFileExW(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
