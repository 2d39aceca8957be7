#include "core/utils/ClipboardText.h"

#include "vcl/Trace.h"
#include "vcl/Win.h"

#include <cstring>

namespace {

// Another program copying at the same moment holds the clipboard for a few
// milliseconds; a paste key must not wait long on one that never lets go.
constexpr int OpenAttempts = 10;
constexpr DWORD OpenRetryMs = 10;

// A window of its own to own the clipboard's text: without an owner the system
// takes nothing after EmptyClipboard. Message-only, never shown.
class TOwnerWindow {
 public:
  TOwnerWindow()
      : wnd_(CreateWindowExW(0, L"STATIC", L"Qorn clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr)) {}
  ~TOwnerWindow() {
    if (wnd_) DestroyWindow(wnd_);
  }
  TOwnerWindow(const TOwnerWindow&) = delete;
  TOwnerWindow& operator=(const TOwnerWindow&) = delete;
  HWND Handle() const { return wnd_; }

 private:
  HWND wnd_;
};

class TOpenClipboard {
 public:
  explicit TOpenClipboard(HWND owner) {
    for (int i = 0; i < OpenAttempts && !open_; ++i) {
      if (i > 0) Sleep(OpenRetryMs);
      open_ = OpenClipboard(owner) != FALSE;
    }
  }
  ~TOpenClipboard() {
    if (open_) CloseClipboard();
  }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

std::optional<std::wstring> ReadClipboardText() {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
  const TOpenClipboard clipboard(nullptr);
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; its text was not read");
    return std::nullopt;
  }
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return std::nullopt;
  // The block may lack its terminator: never read past its end.
  const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < room && text[length] != L'\0') ++length;
  std::wstring out(text, length);
  GlobalUnlock(data);
  return out;
}

bool WriteClipboardText(const std::wstring& text) {
  const TOwnerWindow owner;
  const TOpenClipboard clipboard(owner.Handle());
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; the text was not put");
    return false;
  }
  if (!EmptyClipboard()) return false;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return false;
  void* target = GlobalLock(block);
  if (!target) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(block);
  // Once handed over the block is the system's; only a refused block is ours to free.
  if (!SetClipboardData(CF_UNICODETEXT, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}
