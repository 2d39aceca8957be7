// Wallpaper parameters come from profiles the user may edit by hand: any text reads
// to numbers inside the menu's and the timer's ranges, and what is written reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/wallpaper/WallpaperCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);
  const TWallpaperParams p = ReadWallpaperParams(params);
  if (p.Columns < 1 || p.Columns > MaxWallpaperColumns || p.Rows < 1 || p.Rows > MaxWallpaperRows) std::abort();
  if (p.Columns * p.Rows > MaxWallpaperThumbnails) std::abort();
  if (p.Alpha < 0 || p.Alpha > 255 || p.ThumbSize < MinThumbnailSize || p.ThumbSize > MaxThumbnailSize) std::abort();
  if (p.Interval < 1 || p.Interval > MaxChangerMinutes) std::abort();
  if (const auto written = WriteWallpaperParams(params, p); written && ReadWallpaperParams(*written) != p) std::abort();
  return 0;
}
