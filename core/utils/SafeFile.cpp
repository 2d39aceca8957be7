#include "core/utils/SafeFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

bool NameTaken(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    const std::streamsize got = in.gcount();
    if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    if (!in) break;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::filesystem::path SafeFileTemporaryPath(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp += ".qorn-save";
  return tmp;
}

bool WriteSafeFileTemporary(const std::filesystem::path& target, std::string_view bytes,
                            std::filesystem::path* inTheWay) {
  const std::filesystem::path tmp = SafeFileTemporaryPath(target);
  // Removing what has the name is no way to free it: wine's DeleteFileW removes the
  // file a symbolic link points to, and a link that leads nowhere shows in no look
  // at the name (only a file made new there fails). A rename onto the name replaces
  // the name itself, on Windows and under wine, whatever it is a link to. Its own
  // temporary's name (SaveLeftovers.h removes one a save cut off left) may be taken
  // too: a few levels.
  std::filesystem::path name = tmp;
  for (int level = 0; level < 4; ++level) {
    switch (MakeNewFlushedFile(name, bytes)) {
      case TNewFile::Failed: return false;
      case TNewFile::Taken: name = SafeFileTemporaryPath(name); continue;
      case TNewFile::Written:
        if (name == tmp || ReplaceWithFile(name, tmp)) return true;
        RemovePlainFile(name);  // a folder of that name, a file held open: no save there
        if (inTheWay) *inTheWay = tmp;
        return false;
    }
  }
  if (inTheWay) *inTheWay = tmp;
  return false;
}

bool WriteNewFlushedFile(const std::filesystem::path& file, std::string_view bytes) {
  return MakeNewFlushedFile(file, bytes) == TNewFile::Written;
}

bool CommitSafeFileTemporary(const std::filesystem::path& target) {
  const std::filesystem::path tmp = SafeFileTemporaryPath(target);
  if (ReplaceWithFile(tmp, target)) return true;
  // Nothing is left behind by a save that did not happen (a folder where the file goes).
  std::error_code ec;
  std::filesystem::remove(tmp, ec);
  return false;
}

bool WriteWholeFileSafely(const std::filesystem::path& target, std::string_view bytes) {
  return WriteSafeFileTemporary(target, bytes) && CommitSafeFileTemporary(target);
}

#ifndef _WIN32
// Windows has its own in SafeFile.win.cpp (handles that tell a link under wine,
// MoveFileExW with write-through).

TFileLook LookAtFile(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) return TFileLook::Present;
  return errno == ENOENT || errno == ENOTDIR ? TFileLook::Missing : TFileLook::Failed;
}

bool IsPlainFile(const std::filesystem::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemovePlainFile(const std::filesystem::path& file) { return IsPlainFile(file) && ::unlink(file.c_str()) == 0; }

bool RemoveEmptyFolder(const std::filesystem::path& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::rmdir(folder.c_str()) == 0;
}

bool MovePlainFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
  struct stat st {};
  if (!IsPlainFile(from) || (!replace && ::lstat(to.c_str(), &st) == 0)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

TNewFile MakeNewFlushedFile(const std::filesystem::path& file, std::string_view bytes) {
  // O_EXCL follows no link: a link of that name is a name taken.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? TNewFile::Taken : TNewFile::Failed;
  bool ok = true;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(file.c_str());
  return ok ? TNewFile::Written : TNewFile::Failed;
}

bool ReplaceWithFile(const std::filesystem::path& from, const std::filesystem::path& target) {
  if (std::rename(from.c_str(), target.c_str()) != 0) return false;
  // The rename itself is durable only once the folder entry is on the disk.
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
#endif
