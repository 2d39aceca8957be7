// Power parameters come from profiles the user may edit by hand: any text reads
// without a fault, a time that reads lies within one day, and what the page writes
// reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/power/PowerCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);
  const TFormatSettings fs = InvariantFormatSettings();
  const TPowerParams p = ReadPowerParams(params, fs);
  if (p.TimeSeconds && (*p.TimeSeconds < 0 || *p.TimeSeconds >= 86400)) std::abort();
  if (static_cast<int>(p.Again) < 0 || static_cast<int>(p.Again) > 4) std::abort();
  if (const auto t = ReadTimerTime(params, fs); t && ReadTimerTime(WriteTimerTime(*t), fs) != t) std::abort();
  if (const auto tagged = TaggedPowerParams(params); tagged && ReadPowerParams(*tagged, fs).Force != (params == "1"))
    std::abort();
  return 0;
}
