#include "actions/scroll/ScrollCommand.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "model/ActionParams.h"

namespace {

constexpr int Notch = 120;  // WHEEL_DELTA

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void Repeat(std::vector<TScrollMessage>& out, int count, TScrollMessage::TKind kind, int code) {
  for (int i = 0; i < count; ++i) out.push_back({kind, code});
}

}  // namespace

TScrollParams ReadScrollParams(std::string_view params) {
  TScrollParams p;
  p.Kind = Number(GetParamOnAct(params, "scrolltype")).value_or(0);
  // A hand-edited speed outside the page's range would send a message for each
  // unit of it, from the thread that answers the keyboard: held to the page's 1..10.
  p.Count = std::clamp(Number(GetParamOnAct(params, "scrollspeed")).value_or(0), 0, 9) + 1;
  p.Target = GetParamOnAct(params, "scrollwnd") == "cursor" ? TScrollTarget::UnderCursor : TScrollTarget::Focus;
  return p;
}

std::vector<TScrollMessage> ScrollMessages(int kind, int count, unsigned windowsMajor) {
  using K = TScrollMessage::TKind;
  const bool horizontalWheel = windowsMajor >= 6;
  std::vector<TScrollMessage> out;
  switch (kind) {
    case 0: out.push_back({K::Wheel, Notch * count}); break;
    case 1: out.push_back({K::Wheel, -Notch * count}); break;
    case 2:
      if (horizontalWheel) out.push_back({K::HorizontalWheel, -Notch * count});
      else Repeat(out, count, K::HorizontalScroll, ScrollLineLeft);
      break;
    case 3:
      if (horizontalWheel) out.push_back({K::HorizontalWheel, Notch * count});
      else Repeat(out, count, K::HorizontalScroll, ScrollLineRight);
      break;
    case 4: Repeat(out, count, K::VerticalScroll, ScrollPageUp); break;
    case 5: Repeat(out, count, K::VerticalScroll, ScrollPageDown); break;
    case 6: Repeat(out, count, K::HorizontalScroll, ScrollPageUp); break;
    case 7: Repeat(out, count, K::HorizontalScroll, ScrollPageDown); break;
    default: break;
  }
  return out;
}

int ZoomDelta(int kind) {
  if (kind == 0) return Notch;
  if (kind == 1) return -Notch;
  return 0;
}

std::uint32_t WheelWParam(int delta) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16;
}

std::uint32_t PointLParam(int x, int y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}
