#include "testing/HangingClipboardOwner.h"

#include "vcl/Win.h"

#include <filesystem>

namespace qorn::testing {

std::optional<Process> StartHangingClipboardOwner(const std::wstring& args) {
  using namespace std::chrono_literals;
  Process owner(std::filesystem::path(QORN_TESTING_BINARY_DIR) / "bin" / "hanging_clipboard_owner.exe", args);
  const bool owns = WaitFor(
      [&] {
        DWORD pid = 0;
        GetWindowThreadProcessId(GetClipboardOwner(), &pid);
        return pid == owner.id();
      },
      20s);
  if (!owns) return std::nullopt;
  return owner;
}

}  // namespace qorn::testing
