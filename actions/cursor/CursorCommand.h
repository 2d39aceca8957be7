// What a cursor binding (codes 161-163) asks for, read from its tagged parameters,
// the mouse events it makes of it, and the step machine that makes a held key move
// the cursor faster: pure, so every reading and every step is a table of cases.
//   161 "side" (lu, u, ru, ld, d, rd, l, r), "cursor_acceleration" ("1" on)
//   162 "click" (0 left, 1 middle, 2 right, 3 and 4 the extra buttons)
//   163 "dblclick" (0 left, 1 middle, 2 right)
#pragma once
#include "actions/SyntheticInput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sub-codes the dispatcher passes (code - 160).
enum class TCursorCode { Move = 1, Click = 2, DoubleClick = 3 };

// The stored names of the eight directions, in the order the page shows them.
inline constexpr std::array<std::string_view, 8> CursorSides = {"lu", "u", "ru", "ld", "d", "rd", "l", "r"};

struct TCursorOffset {
  int Dx = 0;
  int Dy = 0;
  friend bool operator==(const TCursorOffset&, const TCursorOffset&) = default;
};
// The motion of one step of the given size towards side; none for an unknown side.
TCursorOffset SideOffset(std::string_view side, int step);

struct TCursorParams {
  std::string Side;  // as stored; an unknown one moves nothing
  bool Acceleration = false;
  std::optional<int> Click;  // the number stored, nullopt when absent or no number
  std::optional<int> DoubleClick;
};
TCursorParams ReadCursorParams(std::string_view params);

// The relative motion as one mouse event (subject to the system's pointer speed,
// as a mouse's own); nothing for no motion.
std::vector<TInputEvent> MoveEvents(TCursorOffset offset);

// The button's press and release (162: once, 163: twice, in one piece, so the
// program under the cursor sees a double click). Empty for a button the code does
// not offer: 0-4 for a click, 0-2 for a double click.
std::vector<TInputEvent> ClickEvents(int button);
std::vector<TInputEvent> DoubleClickEvents(int button);

// The step of a cursor move, shared by every cursor binding. A move within 100 ms
// of the one before and towards the same side goes on at the step reached; with
// acceleration the step grows by one after each ten moves made at it (1 px for
// moves 1-10, 2 px until the twentieth, 3 px until the thirtieth...). A pause, a
// change of direction or the first move starts again at 1.
class TCursorSteps {
 public:
  static constexpr std::uint64_t PauseMs = 100;
  // The motion of a move made at nowMs (the program's clock).
  TCursorOffset Move(std::uint64_t nowMs, std::string_view side, bool acceleration);
  int Step() const { return step_; }

 private:
  bool moved_ = false;
  std::uint64_t lastMs_ = 0;
  std::string lastSide_;
  int step_ = 1;
  int count_ = 0;  // moves made since the step last started at 1
};
