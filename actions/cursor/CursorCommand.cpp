#include "actions/cursor/CursorCommand.h"

#include <charconv>

#include "model/ActionParams.h"

namespace {

// The mouse_event flags of the buttons and the data word of the extra ones. An
// extra button goes down with MOUSEEVENTF_XDOWN (0x80) and up with XUP (0x100):
// 0x100 then 0x200 would release a button never pressed, and press none.
constexpr std::uint32_t MouseMove = 0x0001;
struct TButton {
  std::uint32_t Down, Up, Data;
};
constexpr TButton Buttons[] = {
    {0x0002, 0x0004, 0},  // left
    {0x0020, 0x0040, 0},  // middle
    {0x0008, 0x0010, 0},  // right
    {0x0080, 0x0100, 1},  // first extra button (XBUTTON1)
    {0x0080, 0x0100, 2},  // second extra button (XBUTTON2)
};

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// An absent entry reads as no number, whatever the reader's default text.
std::optional<int> NumberEntry(std::string_view params, std::string_view name) {
  return Number(GetParamOnAct(params, name));
}

void AddPress(std::vector<TInputEvent>& events, const TButton& b) {
  events.push_back(TInputEvent::Mouse(b.Down, 0, 0, b.Data));
  events.push_back(TInputEvent::Mouse(b.Up, 0, 0, b.Data));
}

}  // namespace

TCursorOffset SideOffset(std::string_view side, int s) {
  if (side == "lu") return {-s, -s};
  if (side == "u") return {0, -s};
  if (side == "ru") return {s, -s};
  if (side == "ld") return {-s, s};
  if (side == "d") return {0, s};
  if (side == "rd") return {s, s};
  if (side == "l") return {-s, 0};
  if (side == "r") return {s, 0};
  return {};
}

TCursorParams ReadCursorParams(std::string_view params) {
  TCursorParams p;
  p.Side = GetParamOnAct(params, "side");
  p.Acceleration = GetParamOnAct(params, "cursor_acceleration") == "1";
  p.Click = NumberEntry(params, "click");
  p.DoubleClick = NumberEntry(params, "dblclick");
  return p;
}

std::vector<TInputEvent> MoveEvents(TCursorOffset offset) {
  if (offset == TCursorOffset{}) return {};
  return {TInputEvent::Mouse(MouseMove, offset.Dx, offset.Dy)};
}

std::vector<TInputEvent> ClickEvents(int button) {
  std::vector<TInputEvent> events;
  if (button >= 0 && button <= 4) AddPress(events, Buttons[button]);
  return events;
}

std::vector<TInputEvent> DoubleClickEvents(int button) {
  std::vector<TInputEvent> events;
  if (button < 0 || button > 2) return events;
  AddPress(events, Buttons[button]);
  AddPress(events, Buttons[button]);
  return events;
}

TCursorOffset TCursorSteps::Move(std::uint64_t nowMs, std::string_view side, bool acceleration) {
  // The clock is monotonic and 64 bits wide: a difference, never a sum that wraps.
  if (!moved_ || nowMs - lastMs_ > PauseMs || side != lastSide_) {
    step_ = 1;
    count_ = 0;
  } else if (acceleration && count_ >= step_ * 10) {
    ++step_;
  }
  const TCursorOffset offset = SideOffset(side, step_);
  moved_ = true;
  lastMs_ = nowMs;
  lastSide_ = std::string(side);
  ++count_;
  return offset;
}
