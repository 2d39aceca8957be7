#include "actions/brightness/BrightnessCommand.h"

#include <algorithm>
#include <charconv>

#include "model/ActionParams.h"

int ReadBrightnessAmount(std::string_view params) {
  const std::string text = GetParamOnAct(params, BrightnessAmountName, std::to_string(DefaultBrightnessAmount));
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return DefaultBrightnessAmount;
  // A hand-edited share beyond the whole range means nothing a monitor can show.
  if (value < 0 || value > 100) return DefaultBrightnessAmount;
  return value;
}

std::optional<std::string> WriteBrightnessAmount(std::string_view params, int amount) {
  return SetParamOnAct(params, BrightnessAmountName, std::to_string(amount));
}

std::uint32_t BrightnessTarget(TBrightnessCode code, int amount, const TBrightnessRange& range) {
  const std::int64_t low = range.Minimum;
  const std::int64_t high = std::max<std::int64_t>(range.Maximum, low);
  const std::int64_t share = (high - low) * amount / 100;
  std::int64_t level = 0;
  switch (code) {
    case TBrightnessCode::Up: level = std::int64_t(range.Current) + share; break;
    case TBrightnessCode::Down: level = std::int64_t(range.Current) - share; break;
    case TBrightnessCode::Set: level = low + share; break;
  }
  return static_cast<std::uint32_t>(std::clamp(level, low, high));
}
