// A language file's message and the names filled into it (a skin folder, a picture
// file) come from files the user may have been sent: any of them gives a message
// no longer than the bound, and the places without an argument are left as they are.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "displays/MessageArguments.h"

namespace {

// Two bytes a character; a 0xFFFF character ends one string and starts the next.
std::vector<std::wstring> StringsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::wstring> strings(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c == 0xFFFF) strings.emplace_back();
    else strings.back().push_back(c);
  }
  return strings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::wstring> strings = StringsOf(data, size);
  const std::wstring text = strings.front();
  strings.erase(strings.begin());
  // The few arguments, repeated: a short input can ask for a long message.
  std::wstring longText;
  for (int i = 0; i < 40; ++i) longText += text;

  for (const std::wstring& message : {text, longText}) {
    const std::wstring filled = FillMessageArguments(message, strings);
    if (filled.size() > MessageTextLimit) std::abort();
    const std::wstring unfilled = FillMessageArguments(message, {});
    if (unfilled != message.substr(0, message.size() <= MessageTextLimit ? message.size() : MessageTextLimit - 1) +
                        (message.size() <= MessageTextLimit ? L"" : L"\u2026"))
      std::abort();
  }
  return 0;
}
