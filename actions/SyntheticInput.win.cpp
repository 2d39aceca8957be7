#include "actions/SyntheticInput.h"

#include "actions/HeldModifierSends.h"
#include "tenvora/Tenvora.h"
#include "vcl/Themes.h"
#include "vcl/Win.h"

namespace {

// Whether the system takes the key as extended. A keyboard sends right Shift without
// the prefix (scan code 0x36), and Windows takes its sided code as it is given; wine
// reports the right Shift as extended and takes the side of Shift from that flag
// alone: without it, a right Shift let go and pressed again for the user would be the
// left one, which would then stay held.
bool SentExtended(const TInputEvent& e) {
  static const bool wine = RunningUnderWine();
  return e.Extended || (wine && e.Vk == VK_RSHIFT);
}

INPUT toInput(const TInputEvent& e) {
  INPUT in{};
  if (e.Kind == TInputEvent::TKind::Key) {
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = e.Vk;
    // Programs that read the scan code (games, remote desktops) get the key's own.
    in.ki.wScan = ScanCodeOf(e.Vk);
    in.ki.dwFlags = (e.Up ? KEYEVENTF_KEYUP : 0) | (SentExtended(e) ? KEYEVENTF_EXTENDEDKEY : 0);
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

// The system's keyboard, as the input road meets it.
class TSystemKeyboard : public ISystemKeyboard {
 public:
  std::vector<std::uint16_t> ModifiersShownHeld() override {
    std::vector<std::uint16_t> held;
    for (int vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
      if (GetAsyncKeyState(vk) & 0x8000) held.push_back(static_cast<std::uint16_t>(vk));
    return held;
  }
  std::size_t Send(const std::vector<TInputEvent>& events) override {
    std::vector<INPUT> inputs;
    inputs.reserve(events.size());
    for (const auto& e : events) inputs.push_back(toInput(e));
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  }
  bool HookInPlace() override { return KeyboardHookInPlace() != 0; }
};

class TSystemInput : public ISyntheticInput {
 public:
  void Send(const std::vector<TInputEvent>& events) override { sends_.Send(events); }

 private:
  TSystemKeyboard keyboard_;
  THeldModifierSends sends_{keyboard_};
};

ISyntheticInput* installed = nullptr;

}  // namespace

std::uint16_t ScanCodeOf(std::uint16_t vk) { return static_cast<std::uint16_t>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)); }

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
