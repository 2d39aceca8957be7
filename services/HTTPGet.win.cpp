#include "services/HTTPGet.h"

#include "services/HttpTransfer.h"
#include "vcl/Forms.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

// What the component and its worker share. The worker only reads its own copy of
// the settings and writes the outcome before it ends; Owner is touched only on the
// GUI thread (cleared when the component goes), Stop from both.
struct THTTPGet::TLink {
  THTTPGet* Owner = nullptr;
  std::atomic<bool> Stop{false};
  bool Ended = false;  // GUI thread: the end event has run (or the owner let go)

  struct TSettings {
    std::wstring AcceptTypes, Agent, URL, FileName, UserName, Password, Referer, Proxy;
    std::string PostBody;
    bool BinaryData = false, UseWinProxySettings = false, UseCache = false, ToFile = false;
    std::uint64_t MaxSize = 0;
    unsigned TimeLimit = 0;
    std::function<void(const std::string&, const std::wstring&)> Examine;
  } Settings;

  // Written by the worker before it ends, read by the GUI thread after.
  THttpOutcome Outcome;
  bool Success = false;
  std::string Body;
  std::wstring TempFile;  // a complete download waiting to be renamed over FileName

  // Puts a finished file in place, or drops it; false when it is not in place.
  bool Commit(bool keep) {
    if (TempFile.empty()) return false;
    const std::wstring temp = std::exchange(TempFile, L"");
    if (keep && MoveFileExW(temp.c_str(), Settings.FileName.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileW(temp.c_str());
    return false;
  }
};

namespace {

class TInternetHandle {
 public:
  explicit TInternetHandle(HINTERNET h = nullptr) : h_(h) {}
  ~TInternetHandle() {
    if (h_) InternetCloseHandle(h_);
  }
  TInternetHandle(const TInternetHandle&) = delete;
  TInternetHandle& operator=(const TInternetHandle&) = delete;
  HINTERNET get() const { return h_; }
  void reset(HINTERNET h = nullptr) {
    if (h_) InternetCloseHandle(h_);
    h_ = h;
  }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

// The file being downloaded: a temporary file beside the target, renamed over it
// on success and deleted otherwise. Until it is complete the system deletes it when
// its handle closes, so a process ended mid-transfer leaves nothing behind.
class TPartialFile {
 public:
  explicit TPartialFile(const std::wstring& target) {
    std::wstring folder = L".";
    const size_t slash = target.find_last_of(L"\\/");
    if (slash != std::wstring::npos) folder = target.substr(0, slash + 1);
    wchar_t temp[MAX_PATH + 16] = {};
    if (!GetTempFileNameW(folder.c_str(), L"dl", 0, temp)) return;
    temp_ = temp;
    file_ = CreateFileW(temp, GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return;
    deleteOnClose_ = deleteOnClose(true);
    if (!deleteOnClose_) Trace(L"HTTPGet: the temporary file cannot be marked for deletion on close");
  }
  ~TPartialFile() {
    Close();
    if (!temp_.empty()) DeleteFileW(temp_.c_str());
  }
  bool Ok() const { return file_ != INVALID_HANDLE_VALUE; }
  bool Write(const char* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file_, data, size, &written, nullptr) && written == size;
  }
  // Keeps the complete file and closes it; the caller renames or deletes it. Empty
  // when it cannot be kept.
  std::wstring Release() {
    if (!Ok() || (deleteOnClose_ && !deleteOnClose(false))) return {};
    Close();
    return std::exchange(temp_, L"");
  }

 private:
  bool deleteOnClose(bool on) {
    FILE_DISPOSITION_INFO info{};
    // The field is "DeleteFile", named when the header's A/W macro still stood.
    info.DeleteFileW = on ? TRUE : FALSE;
    return SetFileInformationByHandle(file_, FileDispositionInfo, &info, sizeof info) != FALSE;
  }
  void Close() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
  }
  std::wstring temp_;  // empty once handed over
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool deleteOnClose_ = false;
};

std::string ToSystemCodePage(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

const wchar_t* OrNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

// Whether the request, after any redirects the system followed, ended at an https address.
bool EndedOverHttps(HINTERNET request) {
  wchar_t url[2048] = {};
  DWORD size = sizeof url;
  if (!InternetQueryOptionW(request, INTERNET_OPTION_URL, url, &size)) return false;
  return SplitHttpUrl(url).Secure;
}

class THTTPGetThread : public TThread {
 public:
  explicit THTTPGetThread(std::shared_ptr<THTTPGet::TLink> link) : TThread(true), link_(std::move(link)) {
    FreeOnTerminate = true;
  }

 protected:
  void Execute() override {
    THttpOutcome outcome;
    outcome.MaxSize = link_->Settings.MaxSize;
    Transfer(outcome);
    const auto& s = link_->Settings;
    std::wstring file;
    if (HttpTransferSucceeded(outcome) && partial_) {
      file = partial_->Release();
      if (file.empty()) outcome.ReadFailed = true;
    }
    partial_.reset();
    if (HttpTransferSucceeded(outcome) && s.Examine && !link_->Stop) s.Examine(link_->Body, file);
    // Checked last, so an abort during the final read still fails.
    outcome.Stopped = outcome.Stopped || link_->Stop;
    link_->Success = HttpTransferSucceeded(outcome);
    link_->Outcome = outcome;
    link_->TempFile = file;  // dropped by the end event unless it succeeded
  }

 private:
  bool Stopped(THttpOutcome& o) { return o.Stopped = o.Stopped || link_->Stop; }

  void Transfer(THttpOutcome& o) {
    const auto& s = link_->Settings;
    THttpTarget target = SplitHttpUrl(s.URL);
    if (Stopped(o)) return;
    const DWORD access = !s.Proxy.empty()           ? INTERNET_OPEN_TYPE_PROXY
                         : s.UseWinProxySettings ? INTERNET_OPEN_TYPE_PRECONFIG
                                                   : INTERNET_OPEN_TYPE_DIRECT;
    TInternetHandle session(InternetOpenW(OrNull(s.Agent), access, OrNull(s.Proxy), nullptr, 0));
    if (!session || target.Host.empty()) return;
    if (s.TimeLimit) {
      // The worker of a transfer the component let go still waits in these calls:
      // bounded, it ends (and removes its file) soon after the limit.
      DWORD ms = s.TimeLimit;
      for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionW(session.get(), option, &ms, sizeof ms);
    }
    // Redirects are followed here, each by a request of its own, rather than by the
    // system, which followed an address sending the request back to itself for ever.
    const THttpTarget first = target;
    const bool secure = target.Secure;
    bool post = !s.PostBody.empty();
    std::wstring url = s.URL;
    TInternetHandle connection, request;
    for (int redirects = 0;; ++redirects) {
      request.reset();
      // The user name and password go only to the server they were given for.
      const bool sameServer = target.Host == first.Host && target.Port == first.Port && target.Secure == first.Secure;
      connection.reset(InternetConnectW(session.get(), target.Host.c_str(), target.Port,
                                        sameServer ? OrNull(s.UserName) : nullptr,
                                        sameServer ? OrNull(s.Password) : nullptr, INTERNET_SERVICE_HTTP, 0, 0));
      if (!connection) return;
      const wchar_t* accept[] = {s.AcceptTypes.c_str(), nullptr};
      request.reset(HttpOpenRequestW(connection.get(), post ? L"POST" : L"GET", target.Path.c_str(), L"HTTP/1.0",
                                     OrNull(s.Referer), accept,
                                     INTERNET_FLAG_NO_AUTO_REDIRECT |
                                         (s.UseCache ? 0 : INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE) |
                                         // The certificate is checked as the system checks it: no flag
                                         // here lets a wrong name or an unknown issuer through.
                                         (target.Secure ? INTERNET_FLAG_SECURE : 0),
                                     0));
      if (!request) return;
      static const wchar_t form[] = L"Content-Type: application/x-www-form-urlencoded";
      const BOOL sent =
          post ? HttpSendRequestW(request.get(), form, static_cast<DWORD>(wcslen(form)),
                                  const_cast<char*>(s.PostBody.data()), static_cast<DWORD>(s.PostBody.size()))
               : HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0);
      if (!sent || Stopped(o)) return;
      DWORD status = 0, statusSize = sizeof(status);
      if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                          nullptr) ||
          !IsHttpRedirect(status))
        break;
      // Past the bound the redirect itself is the answer, and fails as any status
      // but 2xx does.
      if (redirects == MaxHttpRedirects) break;
      wchar_t location[2048] = {};
      DWORD locationSize = sizeof location;
      if (!HttpQueryInfoW(request.get(), HTTP_QUERY_LOCATION, location, &locationSize, nullptr)) break;
      // A relative address is taken from the one that sent it.
      wchar_t next[2048] = {};
      DWORD nextSize = static_cast<DWORD>(std::size(next));
      if (!InternetCombineUrlW(url.c_str(), location, next, &nextSize, ICU_NO_ENCODE)) return;
      url = next;
      target = SplitHttpUrl(url);
      // A transfer asked over https ends over https: a redirect to plain http would take
      // what the certificate vouches for (an update's reply and its digests) from anyone
      // on the way.
      if (target.Host.empty() || (secure && !target.Secure)) return;
      // As browsers do: a form sent on by 301, 302 or 303 becomes a plain GET.
      if (status == 301 || status == 302 || status == 303) post = false;
    }
    if (secure && !EndedOverHttps(request.get())) return;

    DWORD status = 0, statusSize = sizeof(status);
    if (HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                       nullptr))
      o.Status = status;
    char length[1024] = {};
    DWORD lengthSize = sizeof(length) - 1;
    const bool hasLength = HttpQueryInfoA(request.get(), HTTP_QUERY_CONTENT_LENGTH, length, &lengthSize, nullptr);
    if (Stopped(o)) return;
    if (hasLength) {
      o.Length = ParseContentLength(std::string(length, lengthSize));
      if (!o.Length) return o.ReadFailed = true, void();
    } else if (s.BinaryData) {
      return;
    }
    if (o.Status < 200 || o.Status > 299) return;  // an error page is not worth reading
    if (HttpBodyTooLarge(o)) return;
    if (s.ToFile) {
      partial_ = std::make_unique<TPartialFile>(s.FileName);
      if (!partial_->Ok()) return o.ReadFailed = true, void();
    }
    const int total = o.Length ? static_cast<int>(std::min<std::uint64_t>(*o.Length, INT_MAX)) : 0;
    std::vector<char> block(32769);
    for (;;) {
      if (Stopped(o)) return;
      // Only what has come is read: a read of a whole block waits until the block is
      // full (over https under wine), and a trickle would hold the worker past a stop.
      DWORD available = 0, read = 0;
      if (!InternetQueryDataAvailable(request.get(), &available, 0, 0)) return o.ReadFailed = true, void();
      if (available == 0) break;
      if (Stopped(o)) return;
      const DWORD want = std::min<DWORD>(available, static_cast<DWORD>(block.size()));
      if (!InternetReadFile(request.get(), block.data(), want, &read)) return o.ReadFailed = true, void();
      if (read == 0) break;
      o.Received += read;
      // Nothing past the bound is kept: a body that runs on is refused where it
      // passes it, not after it has filled the memory or the disk.
      if (HttpBodyTooLarge(o)) return;
      if (partial_) {
        if (!partial_->Write(block.data(), read)) return o.ReadFailed = true, void();
      } else {
        link_->Body.append(block.data(), read);
      }
      const int readed = static_cast<int>(std::min<std::uint64_t>(o.Received, INT_MAX));
      auto link = link_;
      Synchronize([link, total, readed, this] {
        if (link->Owner && link->Owner->OnProgress) link->Owner->OnProgress(this, total, readed);
      });
    }
  }

  std::shared_ptr<THTTPGet::TLink> link_;
  std::unique_ptr<TPartialFile> partial_;
};

// Sleeps until a message arrives, then handles what is waiting.
void WaitForMessages() {
  MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (Application) {
    Application->ProcessMessages();
    return;
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

THTTPGet::THTTPGet(TComponent* AOwner) : TComponent(AOwner) {}

THTTPGet::~THTTPGet() {
  if (FLink) {
    FLink->Stop = true;
    FLink->Owner = nullptr;
    FLink->Ended = true;
  }
}

void THTTPGet::Publish(TPublisher<THTTPGet>& p) {
  p.Property(L"AcceptTypes", &THTTPGet::AcceptTypes);
  p.Property(L"Agent", &THTTPGet::Agent);
  p.Property(L"BinaryData", &THTTPGet::BinaryData).Default(false);
  p.Property(L"URL", &THTTPGet::URL);
  p.Property(L"UseCache", &THTTPGet::UseCache).Default(false);
  p.Property(L"FileName", &THTTPGet::FileName);
  p.Property(L"UserName", &THTTPGet::UserName);
  p.Property(L"Password", &THTTPGet::Password);
  p.Property(L"PostQuery", &THTTPGet::PostQuery);
  p.Property(L"Referer", &THTTPGet::Referer);
  p.Property(L"Proxy", &THTTPGet::Proxy);
  p.Property(L"UseWinProxySettings", &THTTPGet::UseWinProxySettings).Default(false);
  p.Property(L"WaitThread", &THTTPGet::WaitThread).Default(false);
  p.Property(L"OnProgress", &THTTPGet::OnProgress);
  p.Property(L"OnDoneFile", &THTTPGet::OnDoneFile);
  p.Property(L"OnDoneString", &THTTPGet::OnDoneString);
  p.Property(L"OnError", &THTTPGet::OnError);
}

void THTTPGet::GetFile() { Start(true); }
void THTTPGet::GetString() { Start(false); }

void THTTPGet::Abort() {
  if (!FLink) return;
  Detach(false);
  Fail();
}

void THTTPGet::Detach(bool timedOut) {
  if (FLimit) FLimit->SetEnabled(false);
  const std::shared_ptr<TLink> link = std::exchange(FLink, nullptr);
  link->Stop = true;
  link->Owner = nullptr;
  link->Ended = true;  // a WaitThread loop ends here too
  FOutcome = {};
  FOutcome.MaxSize = link->Settings.MaxSize;
  FOutcome.Stopped = true;
  FOutcome.TimedOut = timedOut;
}

void THTTPGet::Fail() {
  // A copy: the handler may free this component.
  const TNotifyEvent handler = OnError;
  if (handler) handler(this);
}

void THTTPGet::Start(bool toFile) {
  if (FLink) return;
  auto link = std::make_shared<TLink>();
  link->Owner = this;
  link->Settings = {AcceptTypes, Agent,    URL,      FileName, UserName, Password, Referer,
                    Proxy,       ToSystemCodePage(PostQuery), BinaryData, UseWinProxySettings, UseCache, toFile,
                    MaxSize,     TimeLimit, Examine};
  auto* worker = new THTTPGetThread(link);
  worker->OnTerminate = [link](TObject*) {
    if (link->Owner) link->Owner->Done(*link);
    link->Commit(false);  // the component went or let go first: nothing is put in place
    link->Ended = true;
  };
  FLink = link;
  if (TimeLimit) {
    if (!FLimit) {
      FLimit = std::make_unique<TTimer>(nullptr);
      FLimit->OnTimer = [this](TObject*) {
        if (!FLink) return;
        Detach(true);
        Fail();
      };
    }
    FLimit->SetInterval(TimeLimit);
    FLimit->SetEnabled(true);
  }
  worker->Resume();
  if (!WaitThread) return;
  // The component may go inside an event: only the shared link is read here.
  while (!link->Ended) WaitForMessages();
}

void THTTPGet::Done(TLink& link) {
  if (FLimit) FLimit->SetEnabled(false);
  FLink.reset();
  link.Owner = nullptr;
  FOutcome = link.Outcome;
  // An abort that came after the worker's last check still wins.
  bool success = link.Success && !link.Stop;
  if (success && link.Settings.ToFile) success = link.Commit(true);
  // Copies: a handler may free this component.
  if (!success) {
    Fail();
  } else if (link.Settings.ToFile) {
    const TOnDoneFileEvent handler = OnDoneFile;
    if (handler) handler(this, link.Settings.FileName, static_cast<int>(std::min<std::uint64_t>(FOutcome.Received, INT_MAX)));
  } else {
    const TOnDoneStringEvent handler = OnDoneString;
    if (handler) handler(this, link.Body);
  }
}

QORN_REGISTER_CLASS(THTTPGet);
