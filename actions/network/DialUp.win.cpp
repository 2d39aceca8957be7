#include "actions/network/DialUp.h"

#include <cstddef>
#include <cstring>

#include "vcl/Trace.h"
#include "vcl/Win.h"

#include <ras.h>
#include <raserror.h>

namespace {

// The records carry a handle: their size, and where the entry name sits, are the
// 64-bit ones (the system refuses the 32-bit size with ERROR_INVALID_SIZE).
#ifdef _WIN64
static_assert(offsetof(RASCONNA, szEntryName) == 12, "the 64-bit remote-access record");
#endif

// Room for the connections and entries read in one call each.
constexpr DWORD ListRoom = 100;

class TRasDialUp final : public IDialUp {
 public:
  explicit TRasDialUp(std::wstring library) : library_(std::move(library)) {}
  ~TRasDialUp() override {
    if (module_) FreeLibrary(module_);
  }

  std::vector<std::string> Entries() override {
    if (!load()) return {};
    std::vector<RASENTRYNAMEA> names(ListRoom);
    names[0].dwSize = sizeof(RASENTRYNAMEA);
    DWORD bytes = static_cast<DWORD>(names.size() * sizeof(RASENTRYNAMEA)), count = 0;
    if (enumEntries_(nullptr, nullptr, names.data(), &bytes, &count) != 0) return {};
    std::vector<std::string> out;
    for (DWORD i = 0; i < count && i < ListRoom; ++i) out.push_back(names[i].szEntryName);
    return out;
  }

  std::vector<TDialConnection> Active() override {
    if (!load()) return {};
    std::vector<RASCONNA> connections(ListRoom);
    connections[0].dwSize = sizeof(RASCONNA);
    DWORD bytes = static_cast<DWORD>(connections.size() * sizeof(RASCONNA)), count = 0;
    const DWORD result = enumConnections_(connections.data(), &bytes, &count);
    if (result != 0) {
      Trace(L"the dial-up connections could not be listed: " + std::to_wstring(result));
      return {};
    }
    std::vector<TDialConnection> out;
    for (DWORD i = 0; i < count && i < ListRoom; ++i)
      out.push_back({reinterpret_cast<std::uintptr_t>(connections[i].hrasconn), connections[i].szEntryName});
    return out;
  }

  bool Dial(const std::string& entry) override {
    if (!load() || entry.empty()) return false;
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    std::strncpy(params.szEntryName, entry.c_str(), RAS_MaxEntryName);
    BOOL hasPassword = FALSE;
    if (getDialParams_(nullptr, &params, &hasPassword) != 0) return false;
    HRASCONN connection = nullptr;
    const DWORD result = dial_(nullptr, nullptr, &params, 0, nullptr, &connection);
    if (result == 0) return true;
    // A failed dial may leave its connection half made, holding the port.
    if (connection) hangUp_(connection);
    Trace(L"the dial-up connection was not made: " + std::to_wstring(result));
    return false;
  }

  void HangUp(std::uintptr_t handle) override {
    if (load() && handle) hangUp_(reinterpret_cast<HRASCONN>(handle));
  }

 private:
  template <class F>
  bool take(F& function, const char* name) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    return function != nullptr;
  }
  bool load() {
    if (module_) return true;
    // A missing library must not ask the user for a disk.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    module_ = LoadLibraryW(library_.c_str());
    SetErrorMode(mode);
    if (!module_) return false;
    if (take(enumConnections_, "RasEnumConnectionsA") && take(enumEntries_, "RasEnumEntriesA") &&
        take(hangUp_, "RasHangUpA") && take(getDialParams_, "RasGetEntryDialParamsA") && take(dial_, "RasDialA"))
      return true;
    FreeLibrary(module_);
    module_ = nullptr;
    return false;
  }

  std::wstring library_;
  HMODULE module_ = nullptr;
  DWORD(WINAPI* enumConnections_)(LPRASCONNA, LPDWORD, LPDWORD) = nullptr;
  DWORD(WINAPI* enumEntries_)(LPCSTR, LPCSTR, LPRASENTRYNAMEA, LPDWORD, LPDWORD) = nullptr;
  DWORD(WINAPI* hangUp_)(HRASCONN) = nullptr;
  DWORD(WINAPI* getDialParams_)(LPCSTR, LPRASDIALPARAMSA, LPBOOL) = nullptr;
  DWORD(WINAPI* dial_)(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID, LPHRASCONN) = nullptr;
};

}  // namespace

std::unique_ptr<IDialUp> MakeRasDialUp(const std::wstring& library) { return std::make_unique<TRasDialUp>(library); }
