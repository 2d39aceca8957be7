#include <cstring>
#include <vector>

#include "core/utils/FileNames.h"
#include "core/utils/SafeFile.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Win.h"

TFileLook LookAtFile(const std::filesystem::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return TFileLook::Present;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFileLook::Missing : TFileLook::Failed;
}

namespace {
// Where the system says the opened file lies ("\\?\C:\..."); empty when it cannot say.
std::wstring FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(n);
  }
}

// The file (or with folder, the folder) opened as itself with `access`, when it is
// one of its own; null otherwise. Windows opens a link as the link (a reparse
// point, refused). Wine opens the file a link of the system's leads to, with the
// same attributes, but names that file as where the handle lies: the handle must
// lie in the folder the path names, under the name it names. The handle is then
// the one to act on: the name may change meanwhile, the file the handle holds does not.
TUniqueHandle OpenOwn(const std::filesystem::path& file, DWORD access, bool folder) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(file, ec);
  if (ec || !full.has_filename()) return nullptr;
  constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  TUniqueHandle handle(CreateFileW(full.c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) return nullptr;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder)
    return nullptr;
  // The folder it is in may itself be reached through links: where it lies is what counts.
  const TUniqueHandle parent(CreateFileW(full.parent_path().c_str(), FILE_READ_ATTRIBUTES, share, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (parent.get() == INVALID_HANDLE_VALUE) return nullptr;
  std::wstring expected = FinalPath(parent.get());
  const std::wstring found = FinalPath(handle.get());
  // A file system that cannot say (some shares' redirectors) is Windows' own, which
  // shows a link as a reparse point: the attributes have told.
  if (expected.empty() || found.empty()) return handle;
  if (expected.back() != L'\\') expected += L'\\';
  expected += full.filename().wstring();
  const std::u16string a(expected.begin(), expected.end()), b(found.begin(), found.end());
  if (CompareFileNames(a, b) != 0) return nullptr;
  return handle;
}

bool Remove(TUniqueHandle handle) {
  FILE_DISPOSITION_INFO remove{TRUE};
  return handle && SetFileInformationByHandle(handle.get(), FileDispositionInfo, &remove, sizeof remove);
}
}  // namespace

bool IsPlainFile(const std::filesystem::path& file) { return OpenOwn(file, 0, false) != nullptr; }

bool RemovePlainFile(const std::filesystem::path& file) { return Remove(OpenOwn(file, DELETE, false)); }

// A folder with anything in it refuses to go.
bool RemoveEmptyFolder(const std::filesystem::path& folder) { return Remove(OpenOwn(folder, DELETE, true)); }

bool MovePlainFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
  std::error_code ec;
  const std::wstring target = std::filesystem::absolute(to, ec).wstring();
  if (ec) return false;
  const TUniqueHandle handle = OpenOwn(from, DELETE, false);
  if (!handle) return false;
  // The name follows the structure's fixed part, as long as it is.
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = replace;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, target.data(), target.size() * sizeof(wchar_t));
  return SetFileInformationByHandle(handle.get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
}

TNewFile MakeNewFlushedFile(const std::filesystem::path& file, std::string_view bytes) {
  bool ok = true;
  {
    // CREATE_NEW follows no link: a link of that name is a name taken, one leading
    // nowhere too (which under wine no look at the name shows).
    const TUniqueHandle f(
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.get() == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || NameTaken(file) ? TNewFile::Taken
                                                                                            : TNewFile::Failed;
    }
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
  return ok ? TNewFile::Written : TNewFile::Failed;
}

bool ReplaceWithFile(const std::filesystem::path& from, const std::filesystem::path& target) {
  return MoveFileExW(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
