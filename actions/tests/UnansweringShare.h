// A folder that does not answer, as a network share whose server is gone
// (actions/programs/tests/unanswering_share.py: a FUSE mount whose server never
// answers), for the tests of the real Qorn.exe. Its path is known at once, so that a
// binding or a folder list can name it; it is mounted only by Mount, after Qorn is
// up: under wine an open of a volume looks at every mount point and waits with one
// that does not answer, so a Qorn started while it is mounted does not answer.
// Stop (or the end of the object) lets every look waiting inside fail at once.
// It is mounted only in the mount namespace of the test run's own (scripts/wine-test.sh
// makes one for each run and each shard of the suite), which no other run's programs
// see; a test that includes this header runs alone in its shard (cmake/QornTargets.cmake).
#pragma once
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace qorn::testing {

// Whether the window answers a sent message while the share holds a look of its
// program: a window held by the share answers nothing until the share goes, which it
// does only when told (Stop) or after two minutes, whereas a busy machine (a build
// beside the tests) delays an answer by a second or more. The bound tells the two
// apart, never measures how quickly the window answers.
inline bool AnswersBesideTheShare(HWND window) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &answer) != 0;
}

class TUnansweringShare {
 public:
  // notes: an empty folder of the test's for the helper's notes.
  explicit TUnansweringShare(std::filesystem::path notes) : notes_(std::move(notes)) {
    static std::atomic<int> count{0};
    // Outside the test's folders: a look into one of them must never meet the mount.
    // Wine's process ids repeat from one session to the next (the shards run beside
    // each other), and a run that was killed leaves its folder: a name taken is passed by.
    for (int tries = 0; tries < 100 && !made_; ++tries) {
      folder_ = L"Z:\\tmp\\qorn-unanswering-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
      made_ = CreateDirectoryW(folder_.c_str(), nullptr) != 0;
      if (!made_ && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
  }
  ~TUnansweringShare() {
    Stop();
    if (made_) RemoveDirectoryW(folder_.c_str());
  }
  TUnansweringShare(const TUnansweringShare&) = delete;
  TUnansweringShare& operator=(const TUnansweringShare&) = delete;

  // The folder under wine ("Z:\tmp\...").
  const std::wstring& Folder() const { return folder_; }
  // False, with Why() saying why, when it could not be mounted.
  bool Mount() {
    if (!made_) {
      why_ = "the folder " + StringToAnsi(folder_) + " could not be made";
      return false;
    }
    const std::filesystem::path script =
        std::filesystem::path(QORN_SOURCE_DIR) / "actions" / "programs" / "tests" / "unanswering_share.py";
    helper_ = Process(L"Z:\\usr\\bin\\python3",
                      L"\"" + UnixPath(script) + L"\" \"" + UnixPath(notes_) + L"\" \"" + UnixPath(folder_) + L"\"");
    WaitFor([&] { return std::filesystem::exists(notes_ / "mounted") || std::filesystem::exists(notes_ / "failed"); },
            std::chrono::seconds(30));
    mounted_ = std::filesystem::exists(notes_ / "mounted");
    if (!mounted_) why_ = std::filesystem::exists(notes_ / "failed") ? ReadFileBytes(notes_ / "failed") : "no answer";
    return mounted_;
  }
  const std::string& Why() const { return why_; }
  // Every look waiting inside fails at once from now on.
  bool Stop() {
    if (!mounted_) return true;
    WriteFileBytes(notes_ / "stop", "");
    mounted_ = !WaitFor([&] { return std::filesystem::exists(notes_ / "ended"); }, std::chrono::seconds(30));
    return !mounted_;
  }

 private:
  static std::wstring UnixPath(const std::filesystem::path& p) {
    using TUnixName = char*(CDECL*)(const wchar_t*);
    // Through a plain function type: the system hands every export out as FARPROC.
    const auto unixName = reinterpret_cast<TUnixName>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(p.wstring().c_str()) : nullptr;
    if (!name) return {};
    std::wstring out = AnsiToString(name);
    HeapFree(GetProcessHeap(), 0, name);
    return out;
  }
  std::filesystem::path notes_;
  std::wstring folder_;
  bool made_ = false;
  bool mounted_ = false;
  std::string why_;
  Process helper_;
};

}  // namespace qorn::testing
