#include "displays/MessageArguments.h"

#include <algorithm>
#include <string_view>

std::wstring FillMessageArguments(const std::wstring& text, const std::vector<std::wstring>& arguments) {
  // One character beyond the limit is kept while filling, to know the message was cut.
  constexpr std::size_t kept = MessageTextLimit + 1;
  const std::wstring_view source(text);
  std::wstring out;
  const auto append = [&out](std::wstring_view part) { out.append(part.substr(0, kept - out.size())); };
  std::size_t i = 0;
  while (i < source.size() && out.size() < kept) {
    // The text up to the next '%' in one piece.
    const std::size_t percent = std::min(source.find(L'%', i), source.size());
    append(source.substr(i, percent - i));
    i = percent;
    if (i == source.size()) break;
    const wchar_t digit = i + 1 < source.size() ? source[i + 1] : L'\0';
    const std::size_t n = digit >= L'1' && digit <= L'9' ? static_cast<std::size_t>(digit - L'1') : arguments.size();
    if (n < arguments.size()) {
      append(arguments[n]);
      i += 2;
    } else {
      append(source.substr(i, 1));
      ++i;
    }
  }
  if (out.size() > MessageTextLimit) {
    out.resize(MessageTextLimit - 1);
    out += L'\u2026';
  }
  return out;
}
