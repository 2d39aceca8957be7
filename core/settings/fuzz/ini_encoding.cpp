// "stgex.ini" may be any bytes an editor saved: taken as text, it is written back
// in its encoding and reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/IniEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = DecodeIniFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!decoded) return 0;
  const auto again = DecodeIniFile(EncodeIniFile(decoded->Text, decoded->Encoding));
  if (!again || again->Text != decoded->Text || again->Encoding != decoded->Encoding) std::abort();
  return 0;
}
