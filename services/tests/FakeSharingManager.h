// A network sharing manager for tests: its connections (name, media type, status)
// set by the test, their Connect and Disconnect counted, and its listing made to
// fail with an HRESULT. Reference counted as COM objects are: freed at zero.
#pragma once
#include "services/NetControl.h"

#include <atomic>
#include <string>
#include <type_traits>
#include <vector>

namespace {

const IID NetConnectionIid = {0xC08956A1, 0x1CD3, 0x11D1, {0xB1, 0xC5, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
const IID NetSharingManagerIid = {0xC08956B7, 0x1CD3, 0x11D1, {0xB1, 0xC5, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};

template <class I> const IID& IidOf();
template <> const IID& IidOf<INetConnection>() { return NetConnectionIid; }
template <> const IID& IidOf<INetSharingManager>() { return NetSharingManagerIid; }
// The collection is only ever used through the interface it was returned as.
template <> const IID& IidOf<INetSharingEveryConnectionCollection>() { return IID_NULL; }
template <> const IID& IidOf<IEnumVARIANT>() { return IID_IEnumVARIANT; }

// IUnknown and IDispatch for the fakes; reference counted, freed at zero.
template <class I>
struct TFake : I {
  std::atomic<ULONG> refs{1};
  virtual ~TFake() = default;
  HRESULT WINAPI QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IidOf<I>() || (iid == IID_IDispatch && std::is_base_of_v<IDispatch, I>)) {
      *out = static_cast<I*>(this);
      this->AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override { return ++refs; }
  ULONG WINAPI Release() override {
    const ULONG n = --refs;
    if (n == 0) delete this;
    return n;
  }
};
template <class I>
struct TFakeDispatch : TFake<I> {
  HRESULT WINAPI GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT WINAPI Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

struct TFakeConnection : TFake<INetConnection> {
  std::wstring name;
  NETCON_MEDIATYPE media;
  NETCON_STATUS status = NCS_CONNECTED;
  HRESULT connectResult = S_OK;
  HRESULT propertiesResult = S_OK;  // what GetProperties answers when it fails
  int connects = 0, disconnects = 0;
  TFakeConnection(std::wstring n, NETCON_MEDIATYPE m) : name(std::move(n)), media(m) {}
  HRESULT WINAPI Connect() override { return ++connects, connectResult; }
  HRESULT WINAPI Disconnect() override { return ++disconnects, S_OK; }
  HRESULT WINAPI Delete() override { return E_NOTIMPL; }
  HRESULT WINAPI Duplicate(LPCWSTR, INetConnection**) override { return E_NOTIMPL; }
  HRESULT WINAPI GetProperties(NETCON_PROPERTIES** out) override {
    if (FAILED(propertiesResult)) return *out = nullptr, propertiesResult;
    auto* p = static_cast<NETCON_PROPERTIES*>(CoTaskMemAlloc(sizeof(NETCON_PROPERTIES)));
    *p = {};
    const size_t bytes = (name.size() + 1) * sizeof(wchar_t);
    p->pszwName = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    memcpy(p->pszwName, name.c_str(), bytes);
    p->Status = status;
    p->MediaType = media;
    *out = p;
    return S_OK;
  }
  HRESULT WINAPI GetUiObjectClassId(CLSID*) override { return E_NOTIMPL; }
  HRESULT WINAPI Rename(LPCWSTR) override { return E_NOTIMPL; }
};

struct TFakeEnum : TFake<IEnumVARIANT> {
  std::vector<TFakeConnection*> items;  // referenced, not owned
  size_t next = 0;
  HRESULT WINAPI Next(ULONG, VARIANT* v, ULONG* fetched) override {
    if (next >= items.size()) return *fetched = 0, S_FALSE;
    v->vt = VT_UNKNOWN;
    v->punkVal = items[next++];
    v->punkVal->AddRef();
    *fetched = 1;
    return S_OK;
  }
  HRESULT WINAPI Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT WINAPI Reset() override { return next = 0, S_OK; }
  HRESULT WINAPI Clone(IEnumVARIANT**) override { return E_NOTIMPL; }
};

struct TFakeEvery : TFakeDispatch<INetSharingEveryConnectionCollection> {
  std::vector<TFakeConnection*> items;
  HRESULT WINAPI get__NewEnum(IUnknown** out) override {
    auto* e = new TFakeEnum;
    e->items = items;
    *out = e;
    return S_OK;
  }
  HRESULT WINAPI get_Count(LONG* n) override { return *n = static_cast<LONG>(items.size()), S_OK; }
};

struct TFakeManager : TFakeDispatch<INetSharingManager> {
  std::vector<TFakeConnection*> items;
  int enumerations = 0;
  HRESULT enumResult = S_OK;
  HRESULT WINAPI get_SharingInstalled(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT WINAPI get_EnumPublicConnections(SHARINGCONNECTION_ENUM_FLAGS, INetSharingPublicConnectionCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI get_EnumPrivateConnections(SHARINGCONNECTION_ENUM_FLAGS, INetSharingPrivateConnectionCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI get_INetSharingConfigurationForINetConnection(INetConnection*, INetSharingConfiguration**) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI get_EnumEveryConnection(INetSharingEveryConnectionCollection** out) override {
    ++enumerations;
    if (FAILED(enumResult)) return enumResult;
    auto* every = new TFakeEvery;
    every->items = items;
    *out = every;
    return S_OK;
  }
  HRESULT WINAPI get_NetConnectionProps(INetConnection*, INetConnectionProps**) override { return E_NOTIMPL; }
};

}  // namespace
