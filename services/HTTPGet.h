// THTTPGet: one HTTP GET or POST at a time on a worker thread, the body delivered
// as a string or into a file.
//
// Events run on the GUI thread. Exactly one of OnDoneFile, OnDoneString and OnError
// ends each transfer started; OnError covers every failure (no session, no server,
// a status other than 2xx, an empty or cut body, a body over MaxSize, a file that
// cannot be written), the time limit and an abort. Nothing is raised to the caller
// and no message is shown. The component may be destroyed inside its own events.
//
// A file transfer writes a temporary file beside FileName and renames it over
// FileName only on success: after a failure or an abort FileName is as it was, and
// the temporary file is gone, also when the process ends mid-transfer.
//
// An abort, the time limit and destroying the component end the transfer for the
// GUI thread at once, whatever the worker is waiting for (a server that never
// answers holds it in a system call): the worker ends by itself later, reaches
// nothing of the component and removes what it wrote. No response goes into the
// system's Internet cache unless UseCache is on.
#pragma once

#include "services/HttpTransfer.h"
#include "vcl/Classes.h"
#include "vcl/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using TOnProgressEvent = TEvent<void(TObject* Sender, int TotalSize, int Readed)>;
using TOnDoneFileEvent = TEvent<void(TObject* Sender, const std::wstring& FileName, int FileSize)>;
// Result: the body's bytes as the server sent them.
using TOnDoneStringEvent = TEvent<void(TObject* Sender, const std::string& Result)>;

class THTTPGet : public TComponent {
  QORN_CLASS(THTTPGet, TComponent)
 public:
  explicit THTTPGet(TComponent* AOwner);
  ~THTTPGet() override;

  // Start a transfer of the body into FileName / into a string. Nothing happens
  // while a transfer runs. With WaitThread they return once its end event has run,
  // handling this thread's messages meanwhile (the worker's calls arrive that way):
  // a caller that may be freed meanwhile (a form that can be closed) does not wait.
  void GetFile();
  void GetString();
  // Stops the running transfer for good: OnError runs before Abort returns.
  void Abort();
  bool Busy() const { return FLink != nullptr; }
  // How the last transfer that ended went (a running one's is not there yet).
  const THttpOutcome& Outcome() const { return FOutcome; }

  std::wstring AcceptTypes = L"*/*";
  std::wstring Agent = L"HTTPGet";
  // The response must declare its length; without one nothing is read and it fails.
  bool BinaryData = false;
  // "http://host[:port]/path" or "https://host[:port]/path" (certificate checked).
  std::wstring URL;
  bool UseCache = false;
  std::wstring FileName;
  std::wstring UserName;
  std::wstring Password;
  // Non-empty: a POST with this text (in the system code page) as its body, unencoded.
  std::wstring PostQuery;
  std::wstring Referer;
  // "host:port"; empty: the system's settings (UseWinProxySettings) or none.
  std::wstring Proxy;
  bool UseWinProxySettings = false;
  bool WaitThread = false;
  // The most bytes the body may have; a larger one fails (Outcome().MaxSize), read no
  // further than that, or not at all when its declared length says so. 0: no bound.
  std::uint64_t MaxSize = 0;
  // Milliseconds (on the program's clock) from the start a transfer may take; then
  // it fails as aborted (Outcome().TimedOut). The system's waits for the server
  // are bounded by it too. 0: no limit.
  unsigned TimeLimit = 60000;
  // Runs on the worker once a body has come whole, before the transfer counts as a
  // success: work on it that must not hold the GUI thread (reading a reply,
  // checking a file). It gets the body of a string transfer, or the finished file
  // of a file transfer (the body then empty). Taken as it is when a transfer
  // starts; it may share only what it was made with, and the GUI thread reads that
  // in the end event.
  std::function<void(const std::string& Body, const std::wstring& File)> Examine;

  TOnProgressEvent OnProgress;
  TOnDoneFileEvent OnDoneFile;
  TOnDoneStringEvent OnDoneString;
  TNotifyEvent OnError;

  struct TLink;

 private:
  static void Publish(TPublisher<THTTPGet>& p);
  void Start(bool toFile);
  void Done(TLink& link);
  // Lets go of the running transfer without waiting for its worker, which stops.
  void Detach(bool timedOut);
  void Fail();

  // The running transfer; the worker holds it too, so it outlives this component.
  std::shared_ptr<TLink> FLink;
  THttpOutcome FOutcome;
  std::unique_ptr<TTimer> FLimit;
};
