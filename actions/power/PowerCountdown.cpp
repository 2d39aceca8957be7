#include "actions/power/PowerCountdown.h"

#include <cmath>

namespace {
constexpr std::int64_t DayMs = 24LL * 60 * 60 * 1000;
const std::wstring CrLf = L"\r\n";
}  // namespace

std::wstring TCountdown::Span(std::int64_t seconds) const {
  if (seconds < 0) seconds = 0;
  auto two = [](std::int64_t v) { return (v < 10 ? L"0" : L"") + std::to_wstring(v); };
  const std::wstring sep(1, fs_.TimeSeparator);
  return two(seconds / 3600) + sep + two(seconds / 60 % 60) + sep + two(seconds % 60);
}

std::wstring TCountdown::clockAt(std::uint64_t ms) const {
  const double sinceAnchor = (static_cast<double>(ms) - static_cast<double>(anchorMs_)) / MSecsPerDay;
  return TimeToStr(anchorWall_ + sinceAnchor, fs_);
}

std::int64_t TCountdown::RemainingSeconds(std::uint64_t nowMs) const {
  if (nowMs >= targetMs_) return 0;
  // To the nearest second: a tick a few milliseconds late still reads as the whole
  // second it stands for, so the tenth minutes are not missed.
  return static_cast<std::int64_t>((targetMs_ - nowMs + 500) / 1000);
}

void TCountdown::adopt(TPowerCode code, const std::string& params, const std::wstring& name) {
  code_ = code;
  params_ = params;
  name_ = name;
}

TCountdownShow TCountdown::startShow(const TPowerParams& p, TCountdownNow now) {
  anchorWall_ = now.Wall;
  anchorMs_ = now.Ms;
  const std::int64_t timeMs = static_cast<std::int64_t>(*p.TimeSeconds) * 1000;
  TCountdownShow show;
  if (p.Moment == TTimerMoment::At) {
    const double frac = now.Wall - std::floor(now.Wall);
    const std::int64_t nowOfDay = std::llround(frac * MSecsPerDay);
    std::int64_t left = timeMs - nowOfDay;
    if (left <= 0) left += DayMs;  // at or past today's: tomorrow's
    targetMs_ = now.Ms + static_cast<std::uint64_t>(left);
    const std::wstring span = Span(RemainingSeconds(now.Ms));
    show.Text = caption() + CrLf + words_.At + L" " + clockAt(targetMs_) + CrLf + L" (" + words_.After + L" " +
                span + L")";
    show.Big = span;
  } else {
    targetMs_ = now.Ms + static_cast<std::uint64_t>(timeMs);
    show.Text = caption() + CrLf + words_.After + L" " + Span(*p.TimeSeconds) + CrLf + L" (" + words_.At + L" " +
                clockAt(targetMs_) + L")";
    show.Big = clockAt(targetMs_);
  }
  return show;
}

TCountdownShow TCountdown::Start(TPowerCode code, const std::string& params, const TPowerParams& p,
                                 const std::wstring& name, TCountdownNow now) {
  adopt(code, params, name);
  bigFont_ = p.BigFont;
  lastMinute_ = false;
  return startShow(p, now);
}

TCountdown::TTick TCountdown::Tick(std::uint64_t nowMs) {
  TTick tick;
  if (nowMs >= targetMs_) {
    tick.Fire = true;
    return tick;
  }
  const std::int64_t left = RemainingSeconds(nowMs);
  const std::int64_t minutes = left / 60 % 60;
  const std::int64_t seconds = left % 60;
  if (minutes % 10 == 0 && seconds == 0)
    tick.Show = TCountdownShow{caption() + CrLf + L" (" + words_.After + L" " + Span(left) + L")", Span(left)};
  lastMinute_ = left < 60;
  if (lastMinute_) {
    const std::wstring s = std::to_wstring(seconds);
    tick.Show = TCountdownShow{caption() + CrLf + words_.After + L" " + s + CrLf + words_.PressEsc,
                               L"00:" + s + L" " + words_.EscShort, 60000, true};
  }
  return tick;
}

TCountdown::TRepeatResult TCountdown::Repeat(TPowerCode code, const std::string& params, const TPowerParams& p,
                                             const std::wstring& name, TCountdownNow now) {
  TRepeatResult r;
  bigFont_ = p.BigFont;
  switch (p.Again) {
    case TTimerAgain::Extend: {
      if (p.Moment != TTimerMoment::After) return r;
      adopt(code, params, name);
      targetMs_ += static_cast<std::uint64_t>(*p.TimeSeconds) * 1000;
      r.What = TRepeat::Show;
      r.Show.Text = caption() + CrLf + L"+ " + Span(*p.TimeSeconds) + CrLf + words_.At + L" " + clockAt(targetMs_) +
                    L" (" + words_.After + L" " + Span(RemainingSeconds(now.Ms)) + L")";
      r.Show.Big = L"+ " + Span(*p.TimeSeconds);
      return r;
    }
    case TTimerAgain::Restart: {
      adopt(code, params, name);
      lastMinute_ = false;
      r.What = TRepeat::Show;
      r.Show = startShow(p, now);
      if (p.Moment == TTimerMoment::After) r.Show.Big = Span(*p.TimeSeconds);
      return r;
    }
    case TTimerAgain::ActNow: r.What = TRepeat::ActNow; return r;
    case TTimerAgain::Cancel:
      r.What = TRepeat::Cancel;
      r.Show.Text = words_.Timer + L": " + name + CrLf + words_.Cancelled;
      r.Show.Big = L"---";
      return r;
    case TTimerAgain::None: return r;
  }
  return r;
}
