// Any bytes as the address of a download and as the server's Content-Length: an
// address with a host splits into a host without "/", a path from "/" and a real
// port, and written back whole it splits the same; a length is read only from
// decimal digits, and then is exactly their value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/HttpTransfer.h"

namespace {

void CheckSplit(const std::wstring& url) {
  const THttpTarget target = SplitHttpUrl(url);
  if (target.Host.empty()) return;
  if (target.Host.find(L'/') != std::wstring::npos) __builtin_trap();
  if (target.Path.empty() || target.Path[0] != L'/') __builtin_trap();
  if (target.Port == 0) __builtin_trap();
  const std::wstring again = std::wstring(target.Secure ? L"https://" : L"http://") + target.Host + L":" +
                             std::to_wstring(target.Port) + target.Path;
  const THttpTarget second = SplitHttpUrl(again);
  if (second.Host != target.Host || second.Path != target.Path || second.Port != target.Port ||
      second.Secure != target.Secure)
    __builtin_trap();
}

void CheckLength(const std::string& text) {
  bool digits = !text.empty() && text.size() <= 19;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  const auto length = ParseContentLength(text);
  if (length.has_value() != digits) __builtin_trap();
  if (!length) return;
  const std::size_t first = text.find_first_not_of('0');
  const std::string value = first == std::string::npos ? "0" : text.substr(first);
  if (std::to_string(*length) != value) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The address as the program has it: one character a byte, and as UTF-16.
  CheckSplit(std::wstring(data, data + size));
  std::wstring wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) wide += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
  CheckSplit(wide);
  CheckLength(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
