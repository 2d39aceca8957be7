// A stand-in for the remote-access library: its phone-book entries and active
// connections come from the file QORN_FAKE_RAS names, one a line ("entry NAME",
// "active NAME"), with "dial fails" or "dial slow" (five seconds) changing how a dial
// ends. A dial that succeeds adds its connection to the file and a hang-up takes it
// out, so a second program sees them. Every call is appended to that file + ".log".
// Like the system's library, and unlike wine's, it refuses a record whose size is
// not its own (ERROR_INVALID_SIZE).
#define _WIN32_WINNT 0x0601
#include <windows.h>

#include <ras.h>
#include <raserror.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Read from the process's environment each time: the C library's copy is made once.
std::string StateFile() {
  char file[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableA("QORN_FAKE_RAS", file, sizeof file);
  return n > 0 && n < sizeof file ? std::string(file, n) : std::string();
}

struct TState {
  std::vector<std::string> entries, active;
  bool dialFails = false, dialSlow = false;
};

TState Load() {
  TState s;
  std::ifstream in(StateFile());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("entry ", 0) == 0) s.entries.push_back(line.substr(6));
    else if (line.rfind("active ", 0) == 0) s.active.push_back(line.substr(7));
    else if (line == "dial fails") s.dialFails = true;
    else if (line == "dial slow") s.dialSlow = true;
  }
  return s;
}

void Save(const TState& s) {
  std::ofstream out(StateFile(), std::ios::trunc);
  for (const auto& e : s.entries) out << "entry " << e << "\n";
  for (const auto& a : s.active) out << "active " << a << "\n";
  if (s.dialFails) out << "dial fails\n";
  if (s.dialSlow) out << "dial slow\n";
}

void Log(const std::string& line) {
  if (FILE* f = std::fopen((StateFile() + ".log").c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

// A connection's handle is its place in the active list, from 1.
HRASCONN HandleOf(std::size_t index) { return reinterpret_cast<HRASCONN>(static_cast<ULONG_PTR>(0x100 + index)); }
std::size_t IndexOf(HRASCONN handle) { return static_cast<std::size_t>(reinterpret_cast<ULONG_PTR>(handle)) - 0x100; }
HRASCONN const FailedDial = reinterpret_cast<HRASCONN>(static_cast<ULONG_PTR>(0xDEAD));

}  // namespace

extern "C" {

__declspec(dllexport) DWORD WINAPI RasEnumConnectionsA(LPRASCONNA connections, LPDWORD bytes, LPDWORD count) {
  if (!connections || !bytes || !count) return ERROR_INVALID_PARAMETER;
  if (connections->dwSize != sizeof(RASCONNA)) {
    Log("RasEnumConnectionsA refused size " + std::to_string(connections->dwSize));
    return ERROR_INVALID_SIZE;
  }
  const TState s = Load();
  Log("RasEnumConnectionsA " + std::to_string(s.active.size()));
  const DWORD need = static_cast<DWORD>(s.active.size() * sizeof(RASCONNA));
  if (*bytes < need) {
    *bytes = need;
    return ERROR_BUFFER_TOO_SMALL;
  }
  for (std::size_t i = 0; i < s.active.size(); ++i) {
    RASCONNA& c = connections[i];
    std::memset(&c, 0, sizeof c);
    c.dwSize = sizeof c;
    c.hrasconn = HandleOf(i);
    std::strncpy(c.szEntryName, s.active[i].c_str(), RAS_MaxEntryName);
  }
  *count = static_cast<DWORD>(s.active.size());
  *bytes = need;
  return 0;
}

__declspec(dllexport) DWORD WINAPI
    RasEnumEntriesA(LPCSTR, LPCSTR, LPRASENTRYNAMEA names, LPDWORD bytes, LPDWORD count) {
  if (!names || !bytes || !count) return ERROR_INVALID_PARAMETER;
  if (names->dwSize != sizeof(RASENTRYNAMEA)) {
    Log("RasEnumEntriesA refused size " + std::to_string(names->dwSize));
    return ERROR_INVALID_SIZE;
  }
  const TState s = Load();
  Log("RasEnumEntriesA " + std::to_string(s.entries.size()));
  const DWORD need = static_cast<DWORD>(s.entries.size() * sizeof(RASENTRYNAMEA));
  if (*bytes < need) {
    *bytes = need;
    return ERROR_BUFFER_TOO_SMALL;
  }
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    std::memset(&names[i], 0, sizeof names[i]);
    names[i].dwSize = sizeof names[i];
    std::strncpy(names[i].szEntryName, s.entries[i].c_str(), RAS_MaxEntryName);
  }
  *count = static_cast<DWORD>(s.entries.size());
  return 0;
}

__declspec(dllexport) DWORD WINAPI RasHangUpA(HRASCONN connection) {
  if (connection == FailedDial) {
    Log("RasHangUpA the failed dial");
    return 0;
  }
  TState s = Load();
  const std::size_t i = IndexOf(connection);
  if (i >= s.active.size()) {
    Log("RasHangUpA unknown");
    return ERROR_INVALID_HANDLE;
  }
  Log("RasHangUpA " + s.active[i]);
  s.active.erase(s.active.begin() + static_cast<std::ptrdiff_t>(i));
  Save(s);
  return 0;
}

__declspec(dllexport) DWORD WINAPI RasGetEntryDialParamsA(LPCSTR, LPRASDIALPARAMSA params, LPBOOL password) {
  if (!params || !password) return ERROR_INVALID_PARAMETER;
  if (params->dwSize != sizeof(RASDIALPARAMSA)) {
    Log("RasGetEntryDialParamsA refused size " + std::to_string(params->dwSize));
    return ERROR_INVALID_SIZE;
  }
  const TState s = Load();
  const std::string name = params->szEntryName;
  for (const auto& e : s.entries)
    if (e == name) {
      Log("RasGetEntryDialParamsA " + name);
      std::strcpy(params->szUserName, "anna");
      *password = TRUE;
      return 0;
    }
  Log("RasGetEntryDialParamsA unknown " + name);
  return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

__declspec(dllexport) DWORD WINAPI
    RasDialA(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA params, DWORD, LPVOID notifier, LPHRASCONN connection) {
  if (!params || !connection || params->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_PARAMETER;
  TState s = Load();
  const std::string name = params->szEntryName;
  Log("RasDialA " + name + (notifier ? " with a notifier" : ""));
  if (s.dialSlow) Sleep(5000);
  if (s.dialFails) {
    *connection = FailedDial;
    Log("RasDialA failed " + name);
    return ERROR_NO_ANSWER;
  }
  s = Load();
  s.active.push_back(name);
  Save(s);
  *connection = HandleOf(s.active.size() - 1);
  return 0;
}

}  // extern "C"
