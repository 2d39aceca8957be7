// What a scrolling binding (codes 131, 132) asks for, read from its tagged
// parameters, and the messages a scroll sends: pure, so kind x speed x Windows
// version is one table of cases.
//   "scrolltype"  131: 0 up, 1 down, 2 left, 3 right, 4 page up, 5 page down,
//                 6 page left, 7 page right; 132: 0 zoom in, 1 zoom out
//   "scrollspeed" 0..9, the number of lines or pages less one
//   "scrollwnd"   "active" (the window that has the focus in front, the default)
//                 or "cursor" (the window under the mouse cursor)
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The sub-codes the dispatcher passes (code - 130).
enum class TScrollingCode { Scroll = 1, Zoom = 2 };

enum class TScrollTarget { Focus, UnderCursor };

struct TScrollParams {
  int Kind = 0;   // an absent or unreadable kind is 0
  int Count = 1;  // the stored speed + 1, held within 1..10
  TScrollTarget Target = TScrollTarget::Focus;
  friend bool operator==(const TScrollParams&, const TScrollParams&) = default;
};
TScrollParams ReadScrollParams(std::string_view params);

// One message to the target window.
struct TScrollMessage {
  enum class TKind { Wheel, HorizontalWheel, HorizontalScroll, VerticalScroll };
  TKind Kind;
  // A wheel: the delta (multiples of 120, up and right positive); a scroll bar
  // message: its SB_ code.
  int Value;
  friend bool operator==(const TScrollMessage&, const TScrollMessage&) = default;
};

// The scroll bar codes the messages carry.
inline constexpr int ScrollLineLeft = 0;   // SB_LINELEFT
inline constexpr int ScrollLineRight = 1;  // SB_LINERIGHT
inline constexpr int ScrollPageUp = 2;     // SB_PAGEUP, SB_PAGELEFT
inline constexpr int ScrollPageDown = 3;   // SB_PAGEDOWN, SB_PAGERIGHT

// The messages of a scroll of kind by count lines or pages. Lines go as one wheel
// turn of count notches; the horizontal wheel came with Windows 6, before which
// lines left and right are count scroll bar messages. Pages are count scroll bar
// page messages everywhere: wheel deltas smaller than a notch add up in the
// program until they make one, and so never scrolled a page. No messages for an
// unknown kind.
std::vector<TScrollMessage> ScrollMessages(int kind, int count, unsigned windowsMajor);

// The wheel delta of a zoom (132): Ctrl held with one notch towards the user's
// view (in +120, out -120); 0 for an unknown kind, which does nothing.
int ZoomDelta(int kind);

// The message words as the system packs them: the delta in the high word of
// wParam, x and y each in a word of lParam (negative on a monitor left of or
// above the main one, without spilling into the other word).
std::uint32_t WheelWParam(int delta);
std::uint32_t PointLParam(int x, int y);
