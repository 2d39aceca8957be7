#include "vcl/Clipboard.h"

#include "vcl/Trace.h"
#include "vcl/WindowHost.h"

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

namespace {

DWORD ProcessOf(HWND wnd) {
  DWORD process = 0;
  if (wnd) GetWindowThreadProcessId(wnd, &process);
  return process;
}

// Puts the text into the open clipboard (or answers a request for it).
bool SetClipboardText(const std::wstring& text) {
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

}  // namespace

bool WriteClipboardText(const std::wstring& text) {
  const TOwnerWindow owner;
  const TOpenClipboard clipboard(owner.Handle());
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; the text was not put");
    return false;
  }
  return EmptyClipboard() && SetClipboardText(text);
}

TClipboardOffer::TClipboardOffer() : wnd_(AllocateHWnd([this](TMessage& m) { handle(m); })) {}

TClipboardOffer::~TClipboardOffer() {
  // Gone before it is asked for: the system would ask for everything at once as the
  // window goes; the text is not the user's to keep, so it is withdrawn instead.
  offered_ = false;
  DeallocateHWnd(wnd_);
}

bool TClipboardOffer::Offer(std::wstring text) {
  text_ = std::move(text);
  offered_ = taken_ = replaced_ = false;
  const TOpenClipboard clipboard(wnd_);
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; the text was not offered");
    return false;
  }
  // Emptying it tells the owner before, which may be this window with an earlier offer.
  if (!EmptyClipboard()) return false;
  SetClipboardData(CF_UNICODETEXT, nullptr);
  // Clipboard managers and the system's clipboard history would take the text the
  // moment it is offered, before the program in front does; they leave alone what
  // says so. A lent text is no copy of the user's to keep either.
  for (const wchar_t* name : {L"ExcludeClipboardContentFromMonitorProcessing", L"CanIncludeInClipboardHistory",
                              L"CanUploadToCloudClipboard"}) {
    const DWORD no = 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof no);
    if (!block) continue;
    if (void* p = GlobalLock(block)) {
      std::memcpy(p, &no, sizeof no);
      GlobalUnlock(block);
    }
    if (!SetClipboardData(RegisterClipboardFormatW(name), block)) GlobalFree(block);
  }
  // A null handle is refused only when the clipboard is not ours: then nothing is offered.
  offered_ = GetClipboardOwner() == wnd_ && IsClipboardFormatAvailable(CF_UNICODETEXT);
  return offered_;
}

void TClipboardOffer::handle(TMessage& m) {
  switch (m.Msg) {
    case WM_RENDERFORMAT: {
      // Asked from inside the taker's open clipboard: put, not opened. A taker of
      // another program than the one in front (a clipboard watcher that ignores the
      // formats above) gets it too, but the offer waits on for the program in front.
      if (!offered_ || m.WParam != CF_UNICODETEXT || !SetClipboardText(text_)) return;
      const HWND taker = GetOpenClipboardWindow();
      taken_ = taken_ || !taker || ProcessOf(taker) == ProcessOf(GetForegroundWindow());
      return;
    }
    case WM_RENDERALLFORMATS:
      // The window goes while its text is still offered: nothing more is handed out.
      return;
    case WM_DESTROYCLIPBOARD:
      if (offered_) replaced_ = true;
      return;
    default: DefaultWindowMessage(wnd_, m);
  }
}

bool WriteClipboardBitmap(HBITMAP bitmap) {
  // The clipboard owns what it is given: it gets a copy of its own.
  HBITMAP copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
  if (!copy) return false;
  const TOwnerWindow owner;
  const TOpenClipboard clipboard(owner.Handle());
  if (!clipboard.IsOpen() || !EmptyClipboard() || !SetClipboardData(CF_BITMAP, copy)) {
    Trace(L"the clipboard took no picture");
    DeleteObject(copy);
    return false;
  }
  return true;
}

namespace {

// Formats that are handles of the owner's own (display formats, private GDI
// objects) or that the system makes again from the others on demand.
bool KeepsFormat(UINT id) {
  if (id == CF_OWNERDISPLAY || id == CF_DSPBITMAP || id == CF_DSPMETAFILEPICT || id == CF_DSPENHMETAFILE) return false;
  if (id >= CF_GDIOBJFIRST && id <= CF_GDIOBJLAST) return false;
  if (id >= CF_PRIVATEFIRST && id <= CF_PRIVATELAST) return false;
  // CF_BITMAP comes back from CF_DIB, CF_PALETTE with it, the old metafile from the enhanced one.
  return id != CF_BITMAP && id != CF_PALETTE && id != CF_METAFILEPICT;
}

std::vector<std::uint8_t> BytesOfMemory(HANDLE data) {
  const SIZE_T size = GlobalSize(data);
  const void* p = GlobalLock(data);
  if (!p) return {};
  std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + size);
  GlobalUnlock(data);
  return bytes;
}

HANDLE MemoryOfBytes(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
  if (!block) return nullptr;
  if (void* p = GlobalLock(block)) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
  }
  GlobalFree(block);
  return nullptr;
}

}  // namespace

bool TClipboardSnapshot::Take() {
  formats_.clear();
  taken_ = false;
  const TOpenClipboard clipboard(nullptr);
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; what it held was not kept");
    return false;
  }
  for (UINT id = EnumClipboardFormats(0); id != 0; id = EnumClipboardFormats(id)) {
    if (!KeepsFormat(id)) continue;
    HANDLE data = GetClipboardData(id);
    if (!data) continue;
    TFormat format{id, {}};
    if (id == CF_ENHMETAFILE) {
      const UINT size = GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), 0, nullptr);
      format.Bytes.resize(size);
      if (size == 0 || GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), size, format.Bytes.data()) != size) continue;
    } else {
      format.Bytes = BytesOfMemory(data);
    }
    formats_.push_back(std::move(format));
  }
  taken_ = true;
  return true;
}

bool TClipboardSnapshot::Restore() const {
  if (!taken_) return false;
  const TOwnerWindow owner;
  const TOpenClipboard clipboard(owner.Handle());
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; what it held was not put back");
    return false;
  }
  if (!EmptyClipboard()) return false;
  for (const TFormat& f : formats_) {
    HANDLE data = f.Id == CF_ENHMETAFILE ? SetEnhMetaFileBits(static_cast<UINT>(f.Bytes.size()), f.Bytes.data())
                                         : MemoryOfBytes(f.Bytes);
    if (!data) continue;
    // Once handed over the data is the system's; only refused data is ours to free.
    if (!SetClipboardData(f.Id, data)) {
      if (f.Id == CF_ENHMETAFILE) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
      else GlobalFree(data);
    }
  }
  return true;
}
