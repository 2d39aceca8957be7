#include "actions/SyntheticInput.h"

#include "tenvora/Tenvora.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace {

INPUT toInput(const TInputEvent& e) {
  INPUT in{};
  if (e.Kind == TInputEvent::TKind::Key) {
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = e.Vk;
    // Programs that read the scan code (games, remote desktops) get the key's own.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(e.Vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (e.Up ? KEYEVENTF_KEYUP : 0) | (e.Extended ? KEYEVENTF_EXTENDEDKEY : 0);
    in.ki.dwExtraInfo = e.HeldAgain ? TENVORA_OWN_INPUT_HELD_AGAIN : TENVORA_OWN_INPUT;
  } else {
    in.type = INPUT_MOUSE;
    in.mi.dx = e.Dx;
    in.mi.dy = e.Dy;
    in.mi.mouseData = e.MouseData;
    in.mi.dwFlags = e.MouseFlags;
    in.mi.dwExtraInfo = TENVORA_OWN_INPUT;
  }
  return in;
}

// The modifiers the system holds down now, by their sided codes.
std::vector<std::uint16_t> heldModifiers() {
  std::vector<std::uint16_t> held;
  for (int vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
    if (GetAsyncKeyState(vk) & 0x8000) held.push_back(static_cast<std::uint16_t>(vk));
  return held;
}

class TSystemInput : public ISyntheticInput {
 public:
  void Send(const std::vector<TInputEvent>& asked) override {
    if (asked.empty()) return;
    const std::vector<TInputEvent> events = ApartFromHeldModifiers(asked, heldModifiers());
    std::vector<INPUT> inputs;
    inputs.reserve(events.size());
    for (const auto& e : events) inputs.push_back(toInput(e));
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Blocked by a window of higher integrity in front (UIPI): the user sees that
    // nothing happened; the trace says why.
    if (sent == inputs.size()) return;
    Trace(L"SendInput sent " + std::to_wstring(sent) + L" of " + std::to_wstring(inputs.size()) + L" events");
    // A desktop that took part of a chord must not keep a modifier held: the
    // releases that did not go are tried on their own.
    for (std::size_t i = sent; i < events.size(); ++i)
      if (events[i].Kind == TInputEvent::TKind::Key && events[i].Up) SendInput(1, &inputs[i], sizeof(INPUT));
  }
};

ISyntheticInput* installed = nullptr;

}  // namespace

ISyntheticInput& SyntheticInput() {
  static TSystemInput system;
  return installed ? *installed : system;
}

ISyntheticInput* SetSyntheticInput(ISyntheticInput* input) {
  ISyntheticInput* before = installed;
  installed = input;
  return before;
}

void PressKey(std::uint16_t vk) { SyntheticInput().Send({TInputEvent::KeyDown(vk), TInputEvent::KeyUp(vk)}); }
