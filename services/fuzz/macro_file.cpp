// Macro files come from the user's settings folder (or an imported archive): any
// bytes must read back to events or raise the file's errors, and what reads back
// writes and reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/MacroFile.h"
#include "vcl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto events = ReadMacroFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ReadMacroLines(WriteMacroLines(events)) != events) std::abort();
  } catch (const EConvertError&) {
  } catch (const EMacroFileError&) {
  }
  return 0;
}
