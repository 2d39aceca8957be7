#include "services/HttpTransfer.h"

#include <cwctype>

namespace {

bool DropScheme(std::wstring& rest, const std::wstring& scheme) {
  if (rest.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (static_cast<wchar_t>(std::towlower(rest[i])) != scheme[i]) return false;
  rest.erase(0, scheme.size());
  return true;
}

// "65535" -> 65535; anything but 1..65535 in decimal digits -> 0.
std::uint16_t PortNumber(const std::wstring& text) {
  if (text.empty() || text.size() > 5) return 0;
  unsigned value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    value = value * 10 + static_cast<unsigned>(c - L'0');
  }
  return value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

}  // namespace

THttpTarget SplitHttpUrl(const std::wstring& url) {
  std::wstring rest = url;
  THttpTarget target;
  if (DropScheme(rest, L"https://")) {
    target.Secure = true;
    target.Port = 443;
  } else {
    DropScheme(rest, L"http://");
  }
  const size_t slash = rest.find(L'/');
  if (slash == std::wstring::npos) {
    target.Path = rest;
    return target;
  }
  target.Host = rest.substr(0, slash);
  target.Path = rest.substr(slash);
  // The port's colon is the last one, after the closing bracket of an address in brackets.
  const size_t bracket = target.Host.rfind(L']');
  const size_t colon = target.Host.rfind(L':');
  if (colon != std::wstring::npos && (bracket == std::wstring::npos || colon > bracket)) {
    target.Port = PortNumber(target.Host.substr(colon + 1));
    target.Host.erase(colon);
    if (target.Port == 0) target.Host.clear();
  }
  return target;
}

bool IsHttpRedirect(unsigned status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::uint64_t> ParseContentLength(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

bool HttpBodyTooLarge(const THttpOutcome& o) {
  if (o.MaxSize == 0 || o.Status < 200 || o.Status > 299) return false;
  return o.Received > o.MaxSize || (o.Length && *o.Length > o.MaxSize);
}

bool HttpTransferSucceeded(const THttpOutcome& o) {
  if (o.Stopped || o.ReadFailed || HttpBodyTooLarge(o)) return false;
  if (o.Status < 200 || o.Status > 299) return false;
  if (o.Received == 0) return false;
  if (o.Length && *o.Length != o.Received) return false;
  return true;
}
