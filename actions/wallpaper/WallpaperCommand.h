// What a wallpaper binding (codes 171-173) asks for: tagged entries for the
// sub-folder search, the thumbnail menu (columns, rows, opacity, thumbnail size)
// and the interval of the automatic change. Every number is held inside what the
// menu and the timer can work with, whatever a hand-edited profile says.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The sub-codes the dispatcher passes for codes 171-173 (code - 170).
enum class TWallpaperCode { Random = 1, Menu = 2, Changer = 3 };

inline constexpr int MaxWallpaperColumns = 16;
inline constexpr int MaxWallpaperRows = 32;
// The menu remembers this many thumbnails; columns x rows never pass it.
inline constexpr int MaxWallpaperThumbnails = 128;
inline constexpr int MinThumbnailSize = 50;
inline constexpr int MaxThumbnailSize = 300;
inline constexpr int MaxChangerMinutes = 9999;

struct TWallpaperParams {
  bool SubFolders = true;  // "incsubfldrs"
  int Columns = 1;         // "columns"
  int Rows = 5;            // "rows"
  int Alpha = 220;         // "alpha": 255 opaque
  int ThumbSize = 160;     // "psize"
  int Interval = 10;       // "w_ch_interval", minutes
  friend bool operator==(const TWallpaperParams&, const TWallpaperParams&) = default;
};

// The executor's defaults; the settings page shows a missing "psize" as 120.
inline constexpr TWallpaperParams ExecutorWallpaperDefaults{};
inline constexpr TWallpaperParams PageWallpaperDefaults{.ThumbSize = 120};

// An entry missing or no whole number takes its default; numbers are clamped:
// columns 1..16, rows 1..32 and no more than 128 / columns, opacity 0..255,
// thumbnail size 50..300, interval 1..9999.
TWallpaperParams ReadWallpaperParams(std::string_view params,
                                     const TWallpaperParams& defaults = ExecutorWallpaperDefaults);

// The parameters with the six entries stored; nullopt when the string has no room.
std::optional<std::string> WriteWallpaperParams(std::string_view params, const TWallpaperParams& p);
