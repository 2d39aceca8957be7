#include "vcl/TestSwitches.h"

#include "vcl/Themes.h"
#include "vcl/Win.h"

std::optional<std::wstring> TestSwitch(const wchar_t* name) {
  if (!RunningUnderWine()) return std::nullopt;
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(name, value.data(), n);
  if (got == 0 || got >= n) return std::nullopt;
  value.resize(got);
  return value;
}
