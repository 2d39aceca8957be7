// What a power binding (codes 61-68) asks for, read from its parameter string:
// force the command, ask first, and whether and how it is timed. Older versions
// stored the force flag alone, as a plain "1" or "0".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "vcl/FormatSettings.h"

// The sub-codes the dispatcher passes for codes 61-68 (code - 60).
enum class TPowerCode {
  Off = 1,
  Reboot,
  Standby,
  Hibernate,
  LogOff,
  Monitor,  // off, and back on when it is off
  ScreenSaver,
  ShutdownDialog,
};

// Off .. Monitor can ask first and can be timed; the screen saver and the shell's
// dialog run at once.
inline bool CanAskOrWait(TPowerCode code) { return code >= TPowerCode::Off && code <= TPowerCode::Monitor; }
inline bool IsPowerCommand(TPowerCode code) { return code >= TPowerCode::Off && code <= TPowerCode::LogOff; }

// How timer_time is read: a delay, or a time of day (past today: tomorrow).
enum class TTimerMoment { After, At };

// What a power key does when pressed while a countdown runs.
enum class TTimerAgain { None = 0, Extend = 1, Restart = 2, ActNow = 3, Cancel = 4 };

struct TPowerParams {
  bool Force = false;
  bool Confirm = false;
  bool UseTimer = false;
  TTimerMoment Moment = TTimerMoment::After;
  // Seconds of the delay or since midnight; none when timer_time is absent or no time.
  std::optional<int> TimeSeconds{};
  std::string TimeText{};  // timer_time as stored, for the message when it cannot be read
  TTimerAgain Again = TTimerAgain::None;
  bool BigFont = false;
  friend bool operator==(const TPowerParams&, const TPowerParams&) = default;
};

// Reads every entry; the older plain "1"/"0" is the force flag. An entry that is
// missing or has another value takes the default.
TPowerParams ReadPowerParams(std::string_view params, const TFormatSettings& fs);

// The tagged form of an older plain "1" or "0" ("forceoff:1;forceoff|"); none for any
// other string, which is kept as it is.
std::optional<std::string> TaggedPowerParams(std::string_view params);

// timer_time as the page writes it: "hh:nn:ss".
std::string WriteTimerTime(int seconds);
// timer_time as stored: "h:nn[:ss]" first, then in the locale's time format (older
// versions wrote that); none when neither reads as a time of one day.
std::optional<int> ReadTimerTime(std::string_view text, const TFormatSettings& fs);
