// What a brightness binding (codes 181-183) asks for, and the level it makes of the
// monitor's range: up and down move the current level by a share of the range, set
// puts it at a share of the range above the minimum.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The sub-codes the dispatcher passes for codes 181-183 (code - 180).
enum class TBrightnessCode { Up = 1, Down = 2, Set = 3 };

inline constexpr std::string_view BrightnessAmountName = "change_delta_val";
inline constexpr int DefaultBrightnessAmount = 10;

// The per cent of "change_delta_val": the step (up, down) or the level (set).
// Absent, not a whole number, or outside 0..100: the default 10.
int ReadBrightnessAmount(std::string_view params);
// The parameters with the amount stored; nullopt when the string has no room.
std::optional<std::string> WriteBrightnessAmount(std::string_view params, int amount);

// A monitor's brightness as it reports it.
struct TBrightnessRange {
  std::uint32_t Minimum = 0;
  std::uint32_t Current = 0;
  std::uint32_t Maximum = 0;
};

// The level to set, always inside [Minimum, Maximum] (a monitor that reports its
// minimum above its maximum gets its minimum). The share of the range is cut
// toward zero: a range of 50 and a step of 15 move by 7.
std::uint32_t BrightnessTarget(TBrightnessCode code, int amount, const TBrightnessRange& range);
