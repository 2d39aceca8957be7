#include "actions/scroll/ScrollAction.h"

#include "actions/FocusedWindow.h"
#include "actions/SyntheticInput.h"
#include "vcl/WinVersion.h"

namespace {

constexpr UINT SendLimitMs = 250;

HWND TargetOf(TScrollTarget target) {
  if (target == TScrollTarget::UnderCursor) {
    POINT at{};
    GetCursorPos(&at);
    return WindowFromPoint(at);
  }
  // The focus, not the top-level window: a wheel message goes up to a parent,
  // never down to the child that shows the text.
  return FocusedWindow();
}

// false: the window did not answer in time and gets nothing more.
bool Deliver(HWND wnd, const TScrollMessage& m) {
  using K = TScrollMessage::TKind;
  if (m.Kind == K::Wheel || m.Kind == K::HorizontalWheel) {
    // The cursor is read for each message, as a wheel reports where it turned.
    POINT at{};
    GetCursorPos(&at);
    const WPARAM wp = WheelWParam(m.Value);
    const LPARAM lp = static_cast<LPARAM>(PointLParam(at.x, at.y));
    if (m.Kind == K::Wheel) return PostMessageW(wnd, WM_MOUSEWHEEL, wp, lp) != 0;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(wnd, WM_MOUSEHWHEEL, wp, lp, SMTO_ABORTIFHUNG, SendLimitMs, &result) != 0;
  }
  const UINT msg = m.Kind == K::VerticalScroll ? WM_VSCROLL : WM_HSCROLL;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(wnd, msg, static_cast<WPARAM>(m.Value), 0, SMTO_ABORTIFHUNG, SendLimitMs, &result) != 0;
}

}  // namespace

void TScrollExecutor::Execute(int subCode, int, TActionContext& context) {
  const TScrollParams p = ReadScrollParams(context.Params);
  switch (static_cast<TScrollingCode>(subCode)) {
    case TScrollingCode::Scroll: {
      const std::vector<TScrollMessage> messages = ScrollMessages(p.Kind, p.Count, WindowsVersion().Major);
      if (messages.empty()) return;
      HWND target = TargetOf(p.Target);
      if (!target) return;
      for (const TScrollMessage& m : messages)
        if (!Deliver(target, m)) return;
      return;
    }
    case TScrollingCode::Zoom: {
      const int delta = ZoomDelta(p.Kind);
      if (delta == 0) return;
      // The wheel goes where the system routes it, with Ctrl held for that one notch.
      SyntheticInput().Send({TInputEvent::KeyDown(VK_CONTROL),
                             TInputEvent::Mouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<std::uint32_t>(delta)),
                             TInputEvent::KeyUp(VK_CONTROL)});
      return;
    }
  }
}
