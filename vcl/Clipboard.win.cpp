#include "vcl/Clipboard.h"

#include "vcl/Messages.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"
#include "vcl/WindowHost.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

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
  explicit TOpenClipboard(HWND owner, int attempts = OpenAttempts) {
    for (int i = 0; i < attempts && !open_; ++i) {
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

// What a thread of clipboard work shares with its asker, and nothing more: given
// up, the thread writes its outcome here and nobody reads it.
struct TClipboardWork {
  TClipboardWork() : ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~TClipboardWork() {
    if (ended) CloseHandle(ended);
  }
  TClipboardWork(const TClipboardWork&) = delete;
  TClipboardWork& operator=(const TClipboardWork&) = delete;
  HANDLE ended;  // set once the thread is done (its outcome below is written)
  std::mutex lock;
  HWND reply = nullptr;  // the asker's window; null once the asker gave the work up
  std::uint64_t id = 0;
  bool ok = false;
  std::atomic<bool> holdsOpen{false};  // the thread has the clipboard open
  std::vector<TClipboardSnapshot::TFormat> formats;
};

namespace {

constexpr UINT ClipboardWorkDone = WM_APP + 49;

// Runs work on a thread of its own; its end is posted to reply (wParam: the work's
// id), unless the work was given up first. No thread: the end comes at once, failed.
std::shared_ptr<TClipboardWork> StartClipboardWork(HWND reply, std::function<bool(TClipboardWork&)> work) {
  static std::atomic<std::uint64_t> lastId{0};
  auto shared = std::make_shared<TClipboardWork>();
  shared->reply = reply;
  shared->id = ++lastId;
  const auto ended = [](TClipboardWork& w, bool ok) {
    std::lock_guard hold(w.lock);
    w.ok = ok;
    if (w.ended) SetEvent(w.ended);
    if (w.reply) PostMessageW(w.reply, ClipboardWorkDone, static_cast<WPARAM>(w.id), 0);
  };
  if (!StartDetachedWorker([shared, ended, work = std::move(work)] { ended(*shared, work(*shared)); })) {
    Trace(L"no thread for the clipboard");
    ended(*shared, false);
  }
  return shared;
}

void GiveUpWork(std::shared_ptr<TClipboardWork>& work) {
  if (!work) return;
  {
    std::lock_guard hold(work->lock);
    work->reply = nullptr;
  }
  work.reset();
}

// Most clipboard work ends within a millisecond or two: the asker waits that long
// for it, so that what it does next keeps its place among the keys' actions (a
// paste's Ctrl+V before the chord of the key pressed after it). Messages sent to
// the asker's thread meanwhile are answered (its own window may be the owner the
// work asks), but they do not lengthen the wait: it has one deadline, however
// many come (the hook's wake of the window is one, so typing sends them all the
// time, and another program may send every few milliseconds). An owner that does
// not answer costs the asker this much once, and the end then comes by the message.
constexpr DWORD QuickEndMs = 100;

bool EndedQuickly(const std::shared_ptr<TClipboardWork>& work) {
  if (!work || !work->ended) return false;
  const ULONGLONG deadline = GetTickCount64() + QuickEndMs;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    const DWORD left = static_cast<DWORD>(deadline - now);
    const DWORD r = MsgWaitForMultipleObjects(1, &work->ended, FALSE, left, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_OBJECT_0 + 1) break;
    // Answers the messages sent to this thread (a peek with nothing to remove).
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return WaitForSingleObject(work->ended, 0) == WAIT_OBJECT_0;
}

// The work's end, when message is it: whether it went well.
std::optional<bool> EndOf(const std::shared_ptr<TClipboardWork>& work, const TMessage& message) {
  if (message.Msg != ClipboardWorkDone || !work || static_cast<std::uint64_t>(message.WParam) != work->id)
    return std::nullopt;
  std::lock_guard hold(work->lock);
  return work->ok;
}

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

namespace {

// Puts data of its own: opens the clipboard for a window of its own, empties it and
// lets set put the data (set(true)); set(false) when it may not, which frees what
// it would have put. wanted is asked inside the open clipboard, before it is
// emptied and once more after (emptying it waited for its owner, perhaps seconds):
// false, and nothing is put.
bool PutOwnData(const std::function<bool()>& wanted, const std::function<bool(bool)>& set) {
  const TOwnerWindow owner;
  const TOpenClipboard clipboard(owner.Handle());
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; nothing was put");
    return set(false);
  }
  if (!wanted() || !EmptyClipboard() || !wanted()) return set(false);
  return set(true);
}

bool Always() { return true; }

}  // namespace

bool WriteClipboardText(const std::wstring& text) {
  return PutOwnData(Always, [&](bool open) { return open && SetClipboardText(text); });
}

TClipboardOffer::TClipboardOffer() : wnd_(AllocateHWnd([this](TMessage& m) { handle(m); })) {}

TClipboardOffer::~TClipboardOffer() {
  // Gone before it is asked for: the system would ask for everything at once as the
  // window goes; the text is not the user's to keep, so it is withdrawn instead.
  Withdraw();
  DeallocateHWnd(wnd_);
}

namespace {

// On the offer's own thread, for the window of the asker: the system sends that
// window what it asks of the owner, so it answers on the asker's thread.
bool OfferText(HWND owner) {
  const TOpenClipboard clipboard(owner);
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; the text was not offered");
    return false;
  }
  // Emptying it tells the owner before, which may be this window with an earlier
  // offer, or a program that does not answer (the system waits for it a while).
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
  return GetClipboardOwner() == owner && IsClipboardFormatAvailable(CF_UNICODETEXT);
}

}  // namespace

void TClipboardOffer::Offer(std::wstring text, std::function<void()> done) {
  Withdraw();
  text_ = std::move(text);
  taken_ = replaced_ = false;
  // A program may ask for the text as soon as the thread has closed the clipboard,
  // before its end is heard here.
  offered_ = making_ = true;
  done_ = std::move(done);
  work_ = StartClipboardWork(wnd_, [owner = wnd_](TClipboardWork&) { return OfferText(owner); });
  if (EndedQuickly(work_)) ended();
}

void TClipboardOffer::ended() {
  bool ok = false;
  {
    std::lock_guard hold(work_->lock);
    ok = work_->ok;
  }
  work_.reset();
  making_ = false;
  offered_ = ok;
  if (const auto done = std::move(done_)) done();
}

void TClipboardOffer::Withdraw() {
  GiveUpWork(work_);
  done_ = nullptr;
  making_ = offered_ = false;
}

void TClipboardOffer::handle(TMessage& m) {
  if (EndOf(work_, m)) return ended();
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
      // (Emptied by the offer being made: that is no one else's copy.)
      if (offered_ && !making_) replaced_ = true;
      return;
    default: DefaultWindowMessage(wnd_, m);
  }
}

namespace {

// Puts the copy, which is the clipboard's once taken, and freed here otherwise.
bool PutBitmapCopy(HBITMAP copy, const std::function<bool()>& wanted = Always) {
  return PutOwnData(wanted, [copy](bool open) {
    if (open && SetClipboardData(CF_BITMAP, copy)) return true;
    Trace(L"the clipboard took no picture");
    DeleteObject(copy);
    return false;
  });
}

// The puts for windows (TClipboardPut) of the whole process, in the order asked:
// each waits for the end of the one before, which may be waiting for an owner that
// hangs, so that the newest lands last. One still not ended past PutAfterMs is gone
// ahead of: its thread goes on alone, and no put asked before the one that went
// ahead puts anything any more (from is raised to it).
struct TPutOrder {
  std::mutex lock;
  std::shared_ptr<TClipboardWork> last;  // the put asked for last
  std::uint64_t from = 0;                // the id of the oldest put that may still put
};

// Never destroyed: a put given up may be at it still when the program ends (vcl/Thread.h).
TPutOrder& PutOrder() {
  static TPutOrder* const order = new TPutOrder;
  return *order;
}

// Past the system's wait for an owner that hangs (5 s under wine), when the put
// before waits in it: this long for the put before to end.
constexpr DWORD PutAfterMs = 10000;

// On the put's own thread: put, once the put before ended (or was gone ahead of).
bool PutInTurn(TClipboardWork& work, const std::shared_ptr<TClipboardWork>& before,
               const std::function<bool(const std::function<bool()>&)>& put) {
  TPutOrder& order = PutOrder();
  if (before && before->ended && WaitForSingleObject(before->ended, PutAfterMs) != WAIT_OBJECT_0) {
    Trace(L"a put before still waits on the clipboard; this one goes ahead, and that one puts nothing");
    std::lock_guard hold(order.lock);
    order.from = std::max(order.from, work.id);
  }
  const std::uint64_t id = work.id;
  return put([&order, id] {
    std::lock_guard hold(order.lock);
    return id >= order.from;
  });
}

}  // namespace

bool WriteClipboardBitmap(HBITMAP bitmap) {
  // The clipboard owns what it is given: it gets a copy of its own.
  HBITMAP copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
  return copy && PutBitmapCopy(copy);
}

TClipboardPut::TClipboardPut() : wnd_(AllocateHWnd([this](TMessage& m) { handle(m); })) {}

TClipboardPut::~TClipboardPut() {
  GiveUp();
  DeallocateHWnd(wnd_);
}

void TClipboardPut::Text(std::wstring text, std::function<void()> done) {
  start(
      [text = std::move(text)](const std::function<bool()>& wanted) {
        return PutOwnData(wanted, [&](bool open) { return open && SetClipboardText(text); });
      },
      std::move(done));
}

void TClipboardPut::Bitmap(HBITMAP bitmap, std::function<void()> done) {
  HBITMAP copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
  if (!copy) {
    // Told the same way as any other failed put, from this thread's messages.
    return start([](const std::function<bool()>&) { return false; }, std::move(done));
  }
  // A put with no thread to run it ends at once, its copy left unfreed: that is
  // one picture, once, when the process is out of threads.
  start([copy](const std::function<bool()>& wanted) { return PutBitmapCopy(copy, wanted); }, std::move(done));
}

void TClipboardPut::start(std::function<bool(const std::function<bool()>&)> put, std::function<void()> done) {
  TPutOrder& order = PutOrder();
  std::shared_ptr<TClipboardWork> work;
  {
    // Held while the thread starts, so that the order is the order asked in (its
    // thread waits for it only to know whether it may still put).
    std::lock_guard hold(order.lock);
    work = StartClipboardWork(wnd_, [before = order.last, put = std::move(put)](TClipboardWork& w) {
      return PutInTurn(w, before, put);
    });
    order.last = work;
  }
  puts_.push_back({std::move(work), std::move(done)});
}

void TClipboardPut::GiveUp() {
  for (TPending& p : puts_) GiveUpWork(p.Work);
  puts_.clear();
}

void TClipboardPut::handle(TMessage& m) {
  for (auto p = puts_.begin(); p != puts_.end(); ++p) {
    const auto ok = EndOf(p->Work, m);
    if (!ok) continue;
    const auto done = std::move(p->Done);
    puts_.erase(p);
    put_ = *ok;
    if (done) done();
    return;
  }
  DefaultWindowMessage(wnd_, m);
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

namespace {

// On the reading's own thread. The clipboard is opened with no window: should its
// owner hang while asked for a format, another open with no window takes the
// clipboard over from this thread (TClipboardSnapshot::GiveUp).
bool ReadFormats(TClipboardWork& work, TClipboardSnapshot::TKeep keep) {
  const TOpenClipboard clipboard(nullptr);
  if (!clipboard.IsOpen()) {
    Trace(L"the clipboard stayed busy; what it held was not kept");
    return false;
  }
  work.holdsOpen = true;
  const TOnExit closing([&] { work.holdsOpen = false; });
  std::vector<TClipboardSnapshot::TFormat> formats;
  for (UINT id = EnumClipboardFormats(0); id != 0; id = EnumClipboardFormats(id)) {
    if (!KeepsFormat(id) || (keep == TClipboardSnapshot::TKeep::Text && id != CF_UNICODETEXT)) continue;
    // An owner that renders late is asked for the format now, and waited for.
    HANDLE data = GetClipboardData(id);
    if (!data) continue;
    TClipboardSnapshot::TFormat format{id, {}};
    if (id == CF_ENHMETAFILE) {
      const UINT size = GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), 0, nullptr);
      format.Bytes.resize(size);
      if (size == 0 || GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), size, format.Bytes.data()) != size) continue;
    } else {
      format.Bytes = BytesOfMemory(data);
    }
    formats.push_back(std::move(format));
  }
  std::lock_guard hold(work.lock);
  work.formats = std::move(formats);
  return true;
}

}  // namespace

TClipboardSnapshot::TClipboardSnapshot() : wnd_(AllocateHWnd([this](TMessage& m) { handle(m); })) {}

TClipboardSnapshot::~TClipboardSnapshot() {
  GiveUp();
  DeallocateHWnd(wnd_);
}

void TClipboardSnapshot::Take(std::function<void()> done, TKeep keep) {
  GiveUp();
  formats_.clear();
  taken_ = false;
  done_ = std::move(done);
  work_ = StartClipboardWork(wnd_, [keep](TClipboardWork& work) { return ReadFormats(work, keep); });
  if (EndedQuickly(work_)) ended();
}

void TClipboardSnapshot::GiveUp() {
  if (!work_) return;
  const bool stuck = work_->holdsOpen;
  GiveUpWork(work_);
  done_ = nullptr;
  // Its thread waits inside the open clipboard for an owner that does not answer.
  // Opened with no window as it was, the clipboard is taken over from it and
  // closed, so that everyone can open it again; once the owner wakes, the thread
  // finds the clipboard no longer its own and reads nothing more.
  if (stuck && OpenClipboard(nullptr)) CloseClipboard();
}

void TClipboardSnapshot::handle(TMessage& m) {
  if (!EndOf(work_, m)) return DefaultWindowMessage(wnd_, m);
  ended();
}

void TClipboardSnapshot::ended() {
  {
    std::lock_guard hold(work_->lock);
    taken_ = work_->ok;
    if (taken_) formats_ = std::move(work_->formats);
  }
  work_.reset();
  if (const auto done = std::move(done_)) done();
}

std::optional<std::wstring> TClipboardSnapshot::Text() const {
  for (const TFormat& f : formats_) {
    if (f.Id != CF_UNICODETEXT) continue;
    // The block may lack its terminator: never read past its end.
    const auto* text = reinterpret_cast<const wchar_t*>(f.Bytes.data());
    const std::size_t room = f.Bytes.size() / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < room && text[length] != L'\0') ++length;
    return std::wstring(text, length);
  }
  return std::nullopt;
}

TClipboardSnapshot::TPutBack TClipboardSnapshot::Restore(HWND lender) const {
  if (!taken_) return TPutBack::NothingKept;
  const TOwnerWindow owner;
  // One try: the caller tries again later rather than wait here.
  const TOpenClipboard clipboard(owner.Handle(), 1);
  if (!clipboard.IsOpen()) return TPutBack::Busy;
  // Someone copied anew since the clipboard was lent: theirs stays.
  if (lender && GetClipboardOwner() != lender) return TPutBack::Replaced;
  if (!EmptyClipboard()) return TPutBack::Busy;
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
  return TPutBack::Done;
}
