#include "core/settings/IniEncoding.h"

#include "vcl/System.h"

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LEMark = "\xFF\xFE", kUtf16BEMark = "\xFE\xFF";
// The code page's form of a Unicode file: what it holds only when nothing was lost on the way.
std::optional<std::string> InCodePage(const std::wstring& text) {
  std::string bytes = StringToAnsi(text);
  if (AnsiToString(bytes) != text) return std::nullopt;
  return bytes;
}

// UTF-16 units and the program's wide text (UTF-16 itself on Windows, code points elsewhere).
std::wstring FromUtf16(const std::u16string& units) {
  std::wstring out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if constexpr (sizeof(wchar_t) == 4) {
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    out += static_cast<wchar_t>(c);
  }
  return out;
}

std::u16string ToUtf16(const std::wstring& text) {
  std::u16string out;
  for (const wchar_t ch : text) {
    const auto c = static_cast<char32_t>(ch);
    if (c > 0xFFFF) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}
}  // namespace

std::optional<TDecodedIni> DecodeIniFile(std::string_view bytes) {
  TDecodedIni decoded;
  std::wstring text;
  if (bytes.starts_with(kUtf8Mark)) {
    decoded.Encoding = TIniEncoding::ieUtf8;
    text = Utf8ToString(bytes.substr(kUtf8Mark.size()));
  } else if (bytes.starts_with(kUtf16LEMark) || bytes.starts_with(kUtf16BEMark)) {
    const bool le = bytes.starts_with(kUtf16LEMark);
    decoded.Encoding = le ? TIniEncoding::ieUtf16LE : TIniEncoding::ieUtf16BE;
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(le ? (b << 8 | a) : (a << 8 | b)));
    }
    text = FromUtf16(units);
  } else {
    decoded.Text.assign(bytes);
    return decoded;
  }
  auto inCodePage = InCodePage(text);
  if (!inCodePage) return std::nullopt;
  decoded.Text = std::move(*inCodePage);
  return decoded;
}

std::string EncodeIniFile(std::string_view text, TIniEncoding encoding) {
  if (encoding == TIniEncoding::ieCodePage) return std::string(text);
  const std::wstring wide = AnsiToString(text);
  if (encoding == TIniEncoding::ieUtf8) return std::string(kUtf8Mark) + StringToUtf8(wide);
  const bool le = encoding == TIniEncoding::ieUtf16LE;
  std::string out(le ? kUtf16LEMark : kUtf16BEMark);
  for (const char16_t unit : ToUtf16(wide)) {
    const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
    out += le ? lo : hi;
    out += le ? hi : lo;
  }
  return out;
}
