// Brightness parameters come from profiles the user may edit by hand: any text reads
// to an amount the level arithmetic accepts, and the level stays in the range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "actions/brightness/BrightnessCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  TBrightnessRange range;
  std::memcpy(&range.Minimum, data, 4);
  std::memcpy(&range.Current, data + 4, 4);
  std::memcpy(&range.Maximum, data + 8, 4);
  const std::string params(reinterpret_cast<const char*>(data + 12), size - 12);
  const int amount = ReadBrightnessAmount(params);
  if (amount < 0 || amount > 100) std::abort();
  for (const TBrightnessCode code : {TBrightnessCode::Up, TBrightnessCode::Down, TBrightnessCode::Set}) {
    const std::uint32_t level = BrightnessTarget(code, amount, range);
    if (level < range.Minimum || (range.Maximum >= range.Minimum && level > range.Maximum)) std::abort();
  }
  if (const auto written = WriteBrightnessAmount(params, amount); written && ReadBrightnessAmount(*written) != amount)
    std::abort();
  return 0;
}
