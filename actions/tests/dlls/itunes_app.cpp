// A stand-in for iTunes's automation object, registered by the tests under the
// ProgID "iTunes.Application" (an in-process server of the CLSID below): an
// IDispatch with the members the media-player action uses. Every call is appended
// to the file %QORN_ITUNES_LOG% as one line ("call NAME", "put NAME VALUE");
// PlayerState answers %QORN_ITUNES_STATE% (default 1), PlayerPosition 30,
// SoundVolume 40; CurrentTrack is an object of Location, TrackNumber, Duration.
#include <windows.h>
#include <oaidl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// {6A8B47D1-3C2E-4F1A-9B7E-5D0C2F8A1E47}
const CLSID StandInClsid = {0x6a8b47d1, 0x3c2e, 0x4f1a, {0x9b, 0x7e, 0x5d, 0x0c, 0x2f, 0x8a, 0x1e, 0x47}};

// The process's own environment (the test sets it while running), not the C
// library's copy taken at start.
std::string Env(const char* name) {
  char value[1024] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

void Log(const std::wstring& line) {
  const std::string path = Env("QORN_ITUNES_LOG");
  if (path.empty()) return;
  if (FILE* f = std::fopen(path.c_str(), "ab")) {
    const std::string narrow(line.begin(), line.end());
    std::fprintf(f, "%s\r\n", narrow.c_str());
    std::fclose(f);
  }
}

BSTR MakeBstr(const wchar_t* text) {
  using TAlloc = BSTR(WINAPI*)(const OLECHAR*);
  static auto alloc = reinterpret_cast<TAlloc>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"oleaut32.dll"), "SysAllocString")));
  return alloc ? alloc(text) : nullptr;
}

// The names in order; their DISPIDs are their index + 1.
const wchar_t* const Names[] = {L"PlayerState", L"PlayerPosition", L"SoundVolume", L"CurrentTrack",
                                L"PlayPause",   L"Resume",         L"Pause",       L"NextTrack",
                                L"PreviousTrack", L"Stop",         L"Location",    L"TrackNumber",
                                L"Duration"};
constexpr int NameCount = sizeof Names / sizeof Names[0];

class TObject final : public IDispatch {
 public:
  explicit TObject(bool track) : track_(track) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count != 1) return E_INVALIDARG;
    for (int i = 0; i < NameCount; ++i)
      if (_wcsicmp(names[0], Names[i]) == 0) {
        ids[0] = i + 1;
        return S_OK;
      }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    if (id < 1 || id > NameCount) return DISP_E_MEMBERNOTFOUND;
    const std::wstring name = Names[id - 1];
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
      Log(L"put " + name + L" " + std::to_wstring(params->rgvarg[0].lVal));
      return S_OK;
    }
    if (result) result->vt = VT_EMPTY;
    const auto integer = [&](int v) {
      if (result) {
        result->vt = VT_I4;
        result->lVal = v;
      }
      return S_OK;
    };
    if (name == L"PlayerState") {
      const std::string state = Env("QORN_ITUNES_STATE");
      return integer(state.empty() ? 1 : std::atoi(state.c_str()));
    }
    if (name == L"PlayerPosition") return integer(30);
    if (name == L"SoundVolume") return integer(40);
    if (name == L"TrackNumber") return integer(7);
    if (name == L"Duration") return integer(245);
    if (name == L"Location") {
      if (result) {
        result->vt = VT_BSTR;
        result->bstrVal = MakeBstr(L"C:\\Music\\iTunes\\track.m4a");
      }
      return S_OK;
    }
    if (name == L"CurrentTrack") {
      if (result) {
        result->vt = VT_DISPATCH;
        result->pdispVal = new TObject(true);
      }
      return S_OK;
    }
    Log(L"call " + name);
    return S_OK;
  }

 private:
  bool track_;
  ULONG refs_ = 1;
};

class TFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    TObject* object = new TObject(false);
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

TFactory factory;

}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (clsid != StandInClsid) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() { return S_FALSE; }
