#include <chrono>
#include <string>

#include "testing/SymbolicLink.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Win.h"

namespace qorn::testing {

namespace {
// The Unix path of a Windows one, as wine maps it.
std::string UnixPath(const std::filesystem::path& path) {
  using TUnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return {};
  char* name = unixName(std::filesystem::absolute(path).c_str());
  std::string out = name ? name : "";
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}
}  // namespace

bool MakeSymbolicLink(const std::filesystem::path& to, const std::filesystem::path& link) {
  const std::string target = UnixPath(to), folder = UnixPath(link.parent_path());
  if (target.empty() || folder.empty()) {
    std::error_code ec;  // Windows itself: its own links
    std::filesystem::create_symlink(to, link, ec);
    return !ec;
  }
  std::wstring command = L"/bin/ln -s \"" + AnsiToString(target) + L"\" \"" + AnsiToString(folder) + L"/" +
                         link.filename().wstring() + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  const TUniqueHandle process(pi.hProcess), thread(pi.hThread);
  // Wine cannot wait for a program of the system's: the link is there once it opens
  // the file it points to (a folder: once it is one).
  std::error_code ec;
  if (std::filesystem::is_directory(to, ec))
    return WaitFor([&] { return std::filesystem::is_directory(link, ec); }, std::chrono::seconds(10));
  const std::string bytes = ReadFileBytes(to);
  return !bytes.empty() && WaitFor([&] { return ReadFileBytes(link) == bytes; }, std::chrono::seconds(10));
}

void RemoveLinkName(const std::filesystem::path& link) {
  const std::filesystem::path plain = link.parent_path() / L"qorn-link-gone";
  WriteFileBytes(plain, "");
  if (!MoveFileExW(plain.c_str(), link.c_str(), MOVEFILE_REPLACE_EXISTING)) DeleteFileW(plain.c_str());
  DeleteFileW(link.c_str());
}

}  // namespace qorn::testing
