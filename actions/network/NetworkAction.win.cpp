#include "actions/network/NetworkAction.h"

#include "actions/network/NetworkCommand.h"

#include "vcl/System.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"

namespace Actions {

TNetworkExecutor::TNetworkExecutor(std::unique_ptr<IDialUp> dialUp, TNetSharingManagerFactory lan, const ITexts* texts,
                                   std::function<bool()> fullScreen)
    : dialUp_(std::move(dialUp)), failures_(texts, std::move(fullScreen)), lanFactory_(std::move(lan)) {}

TNetworkExecutor::~TNetworkExecutor() {
  std::unique_lock lock(lanWorkers_->mutex);
  lanWorkers_->ended.wait(lock, [this] { return lanWorkers_->running == 0; });
}

void TNetworkExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode < static_cast<int>(TNetworkCode::Connect) || subCode > static_cast<int>(TNetworkCode::Toggle)) return;
  const TNetworkParams p = ReadNetworkParams(context.Params);
  if (p.Name.empty() || p.Kind == TConnectionKind::None)
    return tell_({L"ConnectionNotSet", L"No connection is set for this key.", {}});
  if (p.Kind == TConnectionKind::DialUp) {
    dialThread_.Post([this, subCode, name = p.Name] { dialUp(subCode, name); });
  } else if (p.Kind == TConnectionKind::Lan) {
    {
      const std::lock_guard lock(lanWorkers_->mutex);
      ++lanWorkers_->running;
    }
    const bool started = StartDetachedWorker([subCode, name = AnsiToString(p.Name), factory = lanFactory_, workers = lanWorkers_] {
      lan(subCode, name, factory);
      const std::lock_guard lock(workers->mutex);
      --workers->running;
      workers->ended.notify_all();
    });
    if (!started) {
      Trace(L"no worker for the network connection");
      const std::lock_guard lock(lanWorkers_->mutex);
      --lanWorkers_->running;
      lanWorkers_->ended.notify_all();
    }
  }
}

void TNetworkExecutor::dialUp(int subCode, const std::string& name) {
  if (!dialUp_) return;
  // Every active connection counts, not only the first the system lists.
  std::uintptr_t handle = 0;
  for (const TDialConnection& c : dialUp_->Active())
    if (c.Entry == name) handle = c.Handle;
  for (TNetworkStep step : NetworkStepsOf(subCode, handle != 0, handle == 0)) {
    if (step == TNetworkStep::Disconnect) dialUp_->HangUp(handle);
    else if (!dialUp_->Dial(name)) tell_({L"DialFailed", L"The connection was not made:", AnsiToString(name)});
  }
}

void TNetworkExecutor::lan(int subCode, std::wstring name, TNetSharingManagerFactory factory) {
  // An exception leaving a thread ends the whole program: this worker ends alone.
  try {
    TNTFirewall firewall(nullptr, std::move(factory));
    TCollection& connections = firewall.Connections();
    TNTNetConnection* found = nullptr;
    for (int i = 0; i < connections.Count(); ++i) {
      auto* c = static_cast<TNTNetConnection*>(connections.Items(i));
      if (c->Name() == name) found = c;  // the last of that name, as listed
    }
    if (!found) return;
    const unsigned status = found->Status();
    constexpr unsigned Disconnected = 0, Connected = 2;
    for (TNetworkStep step : NetworkStepsOf(subCode, status == Connected, status == Disconnected)) {
      if (step == TNetworkStep::Disconnect) found->Disconnect();
      else found->Connect();
    }
  } catch (...) {
    TraceCurrentException(L"the LAN connection " + name);
  }
}

bool TNetworkExecutor::WaitIdle(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(lanWorkers_->mutex);
    if (!lanWorkers_->ended.wait_for(lock, timeout, [this] { return lanWorkers_->running == 0; })) return false;
  }
  return dialThread_.WaitIdle(timeout);
}

}  // namespace Actions
