// "stgex.ini" as Qorn reads and writes it is text in the system's code page. A
// user's editor may have saved it as Unicode with a byte-order mark: that text is
// taken in its own encoding and written back in it, so the file is never a mix of
// UTF-16 and code-page lines.
#pragma once
#include <optional>
#include <string>
#include <string_view>

enum class TIniEncoding { ieCodePage, ieUtf8, ieUtf16LE, ieUtf16BE };

struct TDecodedIni {
  TIniEncoding Encoding = TIniEncoding::ieCodePage;
  std::string Text;  // in the system's code page, as the settings keep it
};

// A file without a byte-order mark is the code page's already. nullopt for a
// Unicode file holding a character the code page has not (its value would come
// back changed), or UTF-16 cut in the middle of a character.
std::optional<TDecodedIni> DecodeIniFile(std::string_view bytes);

// The text (in the code page) as a file of that encoding, its byte-order mark first.
std::string EncodeIniFile(std::string_view text, TIniEncoding encoding);
