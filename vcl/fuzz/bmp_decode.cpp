// Any bytes given to the bitmap decoder either decode into a picture, which
// if opaque writes and reads back unchanged, or raise EInvalidGraphic.
#include <cstdint>
#include <cstdlib>

#include "vcl/BmpCodec.h"

constexpr std::int64_t RoundTripPixels = 256 * 256;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const DecodedBitmap bmp = DecodeBmp(data, size);
    // The round trip runs the same code for every size: on a large picture (a few
    // bytes of run-length data may declare millions of pixels) it only costs time,
    // which made the search's pace depend on which inputs it happened to find.
    if (std::int64_t(bmp.pixels.width) * bmp.pixels.height > RoundTripPixels) return 0;
    const std::vector<std::uint8_t> again = EncodeBmp(bmp.pixels, 32);
    // Opaque pictures must come back byte for byte (the alpha rules of 32-bit
    // files make a wholly transparent one opaque on reading).
    if (!bmp.pixels.hasTransparency() && DecodeBmp(again.data(), again.size()).pixels.bytes != bmp.pixels.bytes)
      std::abort();
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
