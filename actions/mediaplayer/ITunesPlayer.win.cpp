#include "actions/mediaplayer/ITunesPlayer.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "vcl/ComObj.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"
#include "vcl/WindowHost.h"

namespace {

constexpr UINT ResultsReady = WM_APP + 47;

struct TResult {
  TPlayerCommand command;
  TPlayerInfo info;
};

// A member of an IDispatch object by its name.
class TDispatch {
 public:
  explicit TDispatch(TComPtr<IDispatch> object) : object_(std::move(object)) {}
  bool Valid() const { return static_cast<bool>(object_); }

  VARIANT Invoke(const wchar_t* name, WORD flags, VARIANT* argument = nullptr) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    OleCheck(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    DISPPARAMS params{};
    DISPID putId = DISPID_PROPERTYPUT;
    if (argument) {
      params.rgvarg = argument;
      params.cArgs = 1;
      if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
      }
    }
    VARIANT result;
    VariantInit(&result);
    OleCheck(object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, nullptr));
    return result;
  }
  int GetInt(const wchar_t* name) {
    VARIANT v = Invoke(name, DISPATCH_PROPERTYGET);
    VARIANT i;
    VariantInit(&i);
    const HRESULT hr = VariantChangeType(&i, &v, 0, VT_I4);
    VariantClear(&v);
    OleCheck(hr);
    return i.lVal;
  }
  std::wstring GetString(const wchar_t* name) {
    VARIANT v = Invoke(name, DISPATCH_PROPERTYGET);
    std::wstring s = v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"";
    VariantClear(&v);
    return s;
  }
  TDispatch GetObject(const wchar_t* name) {
    VARIANT v = Invoke(name, DISPATCH_PROPERTYGET);
    TComPtr<IDispatch> object;
    if (v.vt == VT_DISPATCH && v.pdispVal) {
      v.pdispVal->AddRef();
      object = TComPtr<IDispatch>(v.pdispVal);
    }
    VariantClear(&v);
    return TDispatch(object);
  }

 private:
  TComPtr<IDispatch> object_;
};

class TITunesApplication final : public IITunesApp {
 public:
  explicit TITunesApplication(TComPtr<IDispatch> app) : app_(std::move(app)) {}
  int PlayerState() override { return app_.GetInt(L"PlayerState"); }
  void Call(const wchar_t* method) override {
    VARIANT v = app_.Invoke(method, DISPATCH_METHOD);
    VariantClear(&v);
  }
  int Get(const wchar_t* property) override { return app_.GetInt(property); }
  void Put(const wchar_t* property, int value) override {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = value;
    VARIANT v = app_.Invoke(property, DISPATCH_PROPERTYPUT, &arg);
    VariantClear(&v);
  }
  TPlayerInfo Info() override {
    TPlayerInfo info;
    TDispatch track = app_.GetObject(L"CurrentTrack");
    if (track.Valid()) {
      info.Title = track.GetString(L"Location");
      info.Track = track.GetInt(L"TrackNumber");
      info.Length = track.GetInt(L"Duration");
    }
    info.Position = app_.GetInt(L"PlayerPosition");
    const int state = app_.GetInt(L"PlayerState");
    info.State = state == 0 || state == 1 ? state : -1;
    return info;
  }

 private:
  TDispatch app_;
};

}  // namespace

std::unique_ptr<IITunesApp> CreateITunesApplication() {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(L"iTunes.Application", &clsid))) return nullptr;
  TComPtr<IDispatch> app;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch,
                              app.PutVoid())))
    return nullptr;
  return std::make_unique<TITunesApplication>(std::move(app));
}

void RunITunesCommand(IITunesApp& app, TPlayerCommand command, int amount) {
  switch (command) {
    case TPlayerCommand::PlayPause: {
      const int state = app.PlayerState();
      if (state == 0 || state == 1) app.Call(L"PlayPause");
      if (state == 2 || state == 3) app.Call(L"Resume");
      break;
    }
    case TPlayerCommand::Pause: app.Call(L"Pause"); break;
    case TPlayerCommand::Next: app.Call(L"NextTrack"); break;
    case TPlayerCommand::Previous: app.Call(L"PreviousTrack"); break;
    case TPlayerCommand::Stop: app.Call(L"Stop"); break;
    case TPlayerCommand::Seek: app.Put(L"PlayerPosition", std::max(0, app.Get(L"PlayerPosition") + amount)); break;
    case TPlayerCommand::Volume: app.Put(L"SoundVolume", app.Get(L"SoundVolume") + amount); break;
  }
}

// What the workers and the main loop share: the window the main loop gets its
// wake-up on (null once the owner is gone) and the results not yet taken.
struct TITunesWorkers::TShared {
  std::mutex lock;
  HWND wnd = nullptr;
  std::vector<TResult> results;
  std::atomic<int> running{0};
};

TITunesWorkers::TITunesWorkers(TITunesFactory factory, TInfoDone onInfo)
    : factory_(std::move(factory)), onInfo_(std::move(onInfo)), shared_(std::make_shared<TShared>()) {
  shared_->wnd = AllocateHWnd([this](TMessage& m) {
    if (m.Msg == ResultsReady)
      deliver();
    else
      DefaultWindowMessage(shared_->wnd, m);
  });
}

TITunesWorkers::~TITunesWorkers() {
  HWND wnd = nullptr;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    wnd = std::exchange(shared_->wnd, nullptr);
  }
  DeallocateHWnd(wnd);
}

int TITunesWorkers::Running() const { return shared_->running.load(); }

void TITunesWorkers::Start(TPlayerCommand command, int amount, bool wantInfo) {
  ++shared_->running;
  const bool started = StartDetachedWorker([shared = shared_, factory = factory_, command, amount, wantInfo] {
    std::optional<TPlayerInfo> info;
    {
      TComApartment apartment;
      try {
        if (std::unique_ptr<IITunesApp> app = factory ? factory() : nullptr) {
          RunITunesCommand(*app, command, amount);
          if (wantInfo) info = app->Info();
        }
      } catch (...) {
        TraceCurrentException(L"iTunes");
      }
    }
    std::lock_guard<std::mutex> hold(shared->lock);
    if (info && shared->wnd) {
      shared->results.push_back({command, *info});
      PostMessageW(shared->wnd, ResultsReady, 0, 0);
    }
    --shared->running;
  });
  if (!started) --shared_->running;
}

void TITunesWorkers::deliver() {
  std::vector<TResult> results;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    results.swap(shared_->results);
  }
  for (const TResult& r : results)
    if (onInfo_) onInfo_(r.command, r.info);
}
