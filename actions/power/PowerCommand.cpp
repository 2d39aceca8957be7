#include "actions/power/PowerCommand.h"

#include <cmath>
#include <cstdio>

#include "model/ActionParams.h"
#include "vcl/DateUtils.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "h:nn" or "h:nn:ss", hours of one or two digits: the form the page writes.
std::optional<int> ReadFixedTime(std::string_view text) {
  std::size_t i = 0;
  auto number = [&](std::size_t minDigits, std::size_t maxDigits) -> std::optional<int> {
    std::size_t n = 0;
    int value = 0;
    while (i < text.size() && n < maxDigits && IsDigit(text[i])) value = value * 10 + (text[i++] - '0'), ++n;
    if (n < minDigits) return std::nullopt;
    return value;
  };
  const auto hours = number(1, 2);
  if (!hours || i >= text.size() || text[i++] != ':') return std::nullopt;
  const auto minutes = number(2, 2);
  if (!minutes) return std::nullopt;
  int seconds = 0;
  if (i < text.size()) {
    if (text[i++] != ':') return std::nullopt;
    const auto s = number(2, 2);
    if (!s) return std::nullopt;
    seconds = *s;
  }
  if (i != text.size() || *hours > 23 || *minutes > 59 || seconds > 59) return std::nullopt;
  return *hours * 3600 + *minutes * 60 + seconds;
}

}  // namespace

std::optional<int> ReadTimerTime(std::string_view text, const TFormatSettings& fs) {
  if (const auto fixed = ReadFixedTime(text)) return fixed;
  // Older versions wrote the locale's format; only plain characters can be part of it.
  String wide;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    wide += static_cast<wchar_t>(c);
  }
  TDateTime t = 0;
  if (wide.empty() || !TryStrToTime(wide, t, fs) || !(t >= 0) || t >= 1) return std::nullopt;
  const long long seconds = std::llround(t * SecsPerDay);
  if (seconds < 0 || seconds >= static_cast<long long>(SecsPerDay)) return std::nullopt;
  return static_cast<int>(seconds);
}

std::string WriteTimerTime(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
  return text;
}

std::optional<std::string> TaggedPowerParams(std::string_view params) {
  if (params != "1" && params != "0") return std::nullopt;
  return SetParamOnAct("", "forceoff", params);
}

TPowerParams ReadPowerParams(std::string_view params, const TFormatSettings& fs) {
  TPowerParams p;
  if (params == "1" || params == "0") {
    p.Force = params == "1";
    return p;
  }
  auto flag = [&](std::string_view name) { return GetParamOnAct(params, name) == "1"; };
  p.Force = flag("forceoff");
  p.Confirm = flag("showconf");
  p.UseTimer = flag("use_timer");
  p.BigFont = flag("osd_big_font");
  p.Moment = flag("timer_moment") ? TTimerMoment::At : TTimerMoment::After;
  const std::string again = GetParamOnAct(params, "timer_again_doact");
  if (again.size() == 1 && again[0] >= '1' && again[0] <= '4') p.Again = static_cast<TTimerAgain>(again[0] - '0');
  const std::string time = GetParamOnAct(params, "timer_time");
  if (time != ParamAbsent) {
    p.TimeText = time;
    p.TimeSeconds = ReadTimerTime(time, fs);
  }
  return p;
}
