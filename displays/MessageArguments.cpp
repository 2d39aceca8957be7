#include "displays/MessageArguments.h"

#include <string_view>

std::wstring FillMessageArguments(const std::wstring& text, const std::vector<std::wstring>& arguments) {
  // One character beyond the limit is kept while filling, to know the message was cut.
  constexpr std::size_t kept = MessageTextLimit + 1;
  std::wstring out;
  const auto append = [&out](std::wstring_view part) { out.append(part.substr(0, kept - out.size())); };
  for (std::size_t i = 0; i < text.size() && out.size() < kept; ++i) {
    if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - L'1');
      if (n < arguments.size()) {
        append(arguments[n]);
        ++i;
        continue;
      }
    }
    append(std::wstring_view(&text[i], 1));
  }
  if (out.size() > MessageTextLimit) {
    out.resize(MessageTextLimit - 1);
    out += L'\u2026';
  }
  return out;
}
