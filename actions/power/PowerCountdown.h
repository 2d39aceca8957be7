// The power countdown as a value: when the timed action fires, and what the
// information display says at the start, on each tick and on a second press. It
// keeps one absolute target on the monotonic clock for both kinds of timer (a delay,
// or a time of day), so a late tick still fires, once, and the time left never goes
// below zero. The wall clock is read once, at the start, to name times of day.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "actions/power/PowerCommand.h"
#include "vcl/DateUtils.h"

// The words of the display, from the language.
struct TCountdownWords {
  std::wstring Timer;      // "Timer"
  std::wstring At;         // "at"
  std::wstring After;      // "in"
  std::wstring Cancelled;  // "Timer cancelled"
  std::wstring PressEsc;   // the last minute's line: Esc cancels
  std::wstring EscShort;   // the same, short, under the big seconds
};

// One showing of the information display (picture "TimerOff").
struct TCountdownShow {
  std::wstring Text;
  std::wstring Big;
  int TimeMs = 4000;
  bool Blink = false;
  friend bool operator==(const TCountdownShow&, const TCountdownShow&) = default;
};

// A moment: the local date and time, and the monotonic clock's milliseconds.
struct TCountdownNow {
  TDateTime Wall = 0;
  std::uint64_t Ms = 0;
};

class TCountdown {
 public:
  TCountdown(TCountdownWords words, TFormatSettings fs) : words_(std::move(words)), fs_(std::move(fs)) {}

  // The first press of a timed key: the action is code with params, named name.
  // p.TimeSeconds must be set.
  TCountdownShow Start(TPowerCode code, const std::string& params, const TPowerParams& p, const std::wstring& name,
                       TCountdownNow now);

  struct TTick {
    bool Fire = false;                  // the target is reached: run the timed action now
    std::optional<TCountdownShow> Show;  // every tenth minute and each second of the last
  };
  TTick Tick(std::uint64_t nowMs);

  // A power key pressed while the countdown runs, with that key's own parameters.
  enum class TRepeat { Nothing, Show, ActNow, Cancel };
  struct TRepeatResult {
    TRepeat What = TRepeat::Nothing;
    TCountdownShow Show;  // Show and Cancel
  };
  // Extend and restart take the pressed key's action as the timed one, so what is
  // announced is what runs. Extend and restart need p.TimeSeconds.
  TRepeatResult Repeat(TPowerCode code, const std::string& params, const TPowerParams& p, const std::wstring& name,
                       TCountdownNow now);

  TPowerCode Code() const { return code_; }
  const std::string& Params() const { return params_; }
  bool BigFont() const { return bigFont_; }
  // Set by the tick in the last minute; Esc then stops the countdown.
  bool LastMinute() const { return lastMinute_; }
  void ClearLastMinute() { lastMinute_ = false; }
  std::uint64_t TargetMs() const { return targetMs_; }
  // Whole seconds left, never below zero.
  std::int64_t RemainingSeconds(std::uint64_t nowMs) const;

  // "1:05:00": a span of time (not a time of day), hours not wrapped.
  std::wstring Span(std::int64_t seconds) const;

 private:
  void adopt(TPowerCode code, const std::string& params, const std::wstring& name);
  std::wstring clockAt(std::uint64_t ms) const;  // the local time of day at ms
  TCountdownShow startShow(const TPowerParams& p, TCountdownNow now);
  std::wstring caption() const { return words_.Timer + L": " + name_; }

  TCountdownWords words_;
  TFormatSettings fs_;
  TPowerCode code_ = TPowerCode::Off;
  std::string params_;
  std::wstring name_;
  bool bigFont_ = false;
  bool lastMinute_ = false;
  TDateTime anchorWall_ = 0;
  std::uint64_t anchorMs_ = 0;
  std::uint64_t targetMs_ = 0;
};
