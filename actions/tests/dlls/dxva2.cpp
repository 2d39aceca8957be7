// A stand-in for the monitor configuration functions: the physical monitors and
// their brightness come from the file QORN_FAKE_DXVA2 names ("count minimum current
// maximum"), every call that changes something is appended to that file + ".log",
// and the level set is kept in the file, so a second press starts from it.
// Built without one of its functions (FAKE_DXVA2_WITHOUT_SET) it stands for a
// library that lacks it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct TState {
  unsigned long count = 0, minimum = 0, current = 0, maximum = 0;
};

std::string StateFile() {
  const char* file = std::getenv("QORN_FAKE_DXVA2");
  return file ? file : "";
}

bool Load(TState& s) {
  FILE* f = std::fopen(StateFile().c_str(), "r");
  if (!f) return false;
  const bool ok = std::fscanf(f, "%lu %lu %lu %lu", &s.count, &s.minimum, &s.current, &s.maximum) == 4;
  std::fclose(f);
  return ok;
}

[[maybe_unused]] void Save(const TState& s) {
  if (FILE* f = std::fopen(StateFile().c_str(), "w")) {
    std::fprintf(f, "%lu %lu %lu %lu\n", s.count, s.minimum, s.current, s.maximum);
    std::fclose(f);
  }
}

void Log(const char* text, unsigned long value) {
  if (FILE* f = std::fopen((StateFile() + ".log").c_str(), "a")) {
    std::fprintf(f, "%s %lu\n", text, value);
    std::fclose(f);
  }
}

struct TPhysicalMonitor {
  HANDLE Handle;
  WCHAR Description[128];
};

HANDLE const FirstMonitor = reinterpret_cast<HANDLE>(0x5100);

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI GetNumberOfPhysicalMonitorsFromHMONITOR(HMONITOR monitor, DWORD* count) {
  TState s;
  if (!monitor || !count || !Load(s)) return FALSE;
  *count = s.count;
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI GetPhysicalMonitorsFromHMONITOR(HMONITOR, DWORD count, TPhysicalMonitor* monitors) {
  TState s;
  if (!monitors || !Load(s) || count != s.count) return FALSE;
  for (DWORD i = 0; i < count; ++i) {
    monitors[i].Handle = reinterpret_cast<HANDLE>(reinterpret_cast<ULONG_PTR>(FirstMonitor) + i);
    monitors[i].Description[0] = 0;
  }
  Log("open", count);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI DestroyPhysicalMonitors(DWORD count, TPhysicalMonitor*) {
  Log("destroy", count);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI GetMonitorBrightness(HANDLE monitor, DWORD* minimum, DWORD* current, DWORD* maximum) {
  TState s;
  if (monitor != FirstMonitor || !Load(s)) return FALSE;
  *minimum = s.minimum;
  *current = s.current;
  *maximum = s.maximum;
  return TRUE;
}

#ifndef FAKE_DXVA2_WITHOUT_SET
__declspec(dllexport) BOOL WINAPI SetMonitorBrightness(HANDLE monitor, DWORD level) {
  TState s;
  if (monitor != FirstMonitor || !Load(s)) return FALSE;
  s.current = level;
  Save(s);
  Log("set", level);
  return TRUE;
}
#endif

}  // extern "C"
