// Media-player parameters and AIMP's information block come from outside (a
// hand-edited profile, another program's memory): any bytes read without a fault,
// the slider values stay in the slider's range, and a file name from the block
// never reaches past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "actions/mediaplayer/MediaPlayerCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);
  const TMediaPlayerParams p = ReadMediaPlayerParams(params);
  for (const auto& v : {p.Seek, p.Volume})
    if (v && (*v < PlayerSliderMin || *v > PlayerSliderMax)) std::abort();
  const int seek = PlayerAmount(p, TPlayerCommand::Seek);
  if (seek < -30 || seek > 30) std::abort();
  if (const auto name = AimpFileName(std::span<const std::uint8_t>(data, size)))
    if (88 + 2 * name->size() > size) std::abort();
  return 0;
}
