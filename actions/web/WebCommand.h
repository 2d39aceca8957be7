// What a Web binding (codes 71-79) asks for: a browser key, the stored address
// (code 78: the parameter string as it is), or the address in the clipboard (79),
// which is opened only when it is a web address.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sub-code = code - 70.
enum class TWebCode { Back = 1, Forward, Stop, Refresh, Search, Favorites, Home, OpenStored, OpenClipboard };

// The browser key of sub-codes 1-7 (VK_BROWSER_BACK ... VK_BROWSER_HOME).
std::optional<std::uint8_t> BrowserKeyOf(int subCode);

// The stored address of code 78 and the string written for it.
std::string ReadWebAddress(std::string_view params);
std::string WriteWebAddress(std::string_view address);

enum class TClipboardAddress { Web, Empty, NotWeb };
struct TCheckedAddress {
  TClipboardAddress Verdict = TClipboardAddress::Empty;
  std::wstring Address;  // what to open, for Web only
};
// The clipboard text without the blanks and line breaks around it, when it is an
// http, https, ftp or mailto address, or begins with "www." (opened as http). A
// file or program path, a share, or text with a line break inside is no address:
// one key press must never start what happened to be copied.
TCheckedAddress CheckClipboardAddress(std::wstring_view text);
