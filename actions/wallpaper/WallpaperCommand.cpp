#include "actions/wallpaper/WallpaperCommand.h"

#include <algorithm>
#include <charconv>

#include "model/ActionParams.h"

namespace {

std::optional<long long> WholeNumber(const std::string& text) {
  long long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

int Entry(std::string_view params, std::string_view name, int fallback, int low, int high) {
  const std::string text = GetParamOnAct(params, name, ParamAbsent);
  const auto value = WholeNumber(text);
  if (!value) return fallback;
  return static_cast<int>(std::clamp<long long>(*value, low, high));
}

}  // namespace

TWallpaperParams ReadWallpaperParams(std::string_view params, const TWallpaperParams& defaults) {
  TWallpaperParams p;
  p.SubFolders = Entry(params, "incsubfldrs", defaults.SubFolders ? 1 : 0, -1, 1) != 0;
  p.Columns = Entry(params, "columns", defaults.Columns, 1, MaxWallpaperColumns);
  p.Rows = std::min(Entry(params, "rows", defaults.Rows, 1, MaxWallpaperRows), MaxWallpaperThumbnails / p.Columns);
  p.Alpha = Entry(params, "alpha", defaults.Alpha, 0, 255);
  p.ThumbSize = Entry(params, "psize", defaults.ThumbSize, MinThumbnailSize, MaxThumbnailSize);
  p.Interval = Entry(params, "w_ch_interval", defaults.Interval, 1, MaxChangerMinutes);
  return p;
}

std::optional<std::string> WriteWallpaperParams(std::string_view params, const TWallpaperParams& p) {
  std::string result(params);
  const std::pair<const char*, std::string> entries[] = {
      {"incsubfldrs", p.SubFolders ? "1" : "0"}, {"columns", std::to_string(p.Columns)},
      {"rows", std::to_string(p.Rows)},          {"alpha", std::to_string(p.Alpha)},
      {"psize", std::to_string(p.ThumbSize)},    {"w_ch_interval", std::to_string(p.Interval)},
  };
  for (const auto& [name, value] : entries) {
    auto next = SetParamOnAct(result, name, value);
    if (!next) return std::nullopt;
    result = std::move(*next);
  }
  return result;
}
