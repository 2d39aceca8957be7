#include "actions/web/WebCommand.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace {

bool startsNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::towlower(static_cast<wint_t>(text[i])) != static_cast<wint_t>(prefix[i])) return false;
  return true;
}

bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0xA0; }

}  // namespace

std::optional<std::uint8_t> BrowserKeyOf(int subCode) {
  // In the order of the codes; the keys themselves are not in that order.
  constexpr std::array<std::uint8_t, 7> keys = {166, 167, 169, 168, 170, 171, 172};
  if (subCode < 1 || subCode > 7) return std::nullopt;
  return keys[static_cast<std::size_t>(subCode - 1)];
}

std::string ReadWebAddress(std::string_view params) { return std::string(params); }
std::string WriteWebAddress(std::string_view address) { return std::string(address); }

TCheckedAddress CheckClipboardAddress(std::wstring_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return {};
  const bool controlInside =
      std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
  if (controlInside) return {TClipboardAddress::NotWeb, {}};
  for (std::wstring_view scheme : {L"http://", L"https://", L"ftp://", L"mailto:"})
    if (startsNoCase(text, scheme) && text.size() > scheme.size()) return {TClipboardAddress::Web, std::wstring(text)};
  if (startsNoCase(text, L"www.") && text.size() > 4) return {TClipboardAddress::Web, L"http://" + std::wstring(text)};
  return {TClipboardAddress::NotWeb, {}};
}
