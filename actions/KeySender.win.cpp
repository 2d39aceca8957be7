#include "actions/KeySender.h"

#include "tenvora/Tenvora.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

void SendKeyStrokes(const std::vector<TKeyStroke>& keys) {
  if (keys.empty()) return;
  std::vector<INPUT> inputs(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    KEYBDINPUT& k = inputs[i].ki;
    inputs[i].type = INPUT_KEYBOARD;
    k.wVk = keys[i].Key;
    // The extended keys go as the keyboard's own media keys do, without a scan code;
    // letters and modifiers with theirs, which some programs read instead.
    k.wScan = keys[i].Extended ? 0 : static_cast<WORD>(MapVirtualKeyW(keys[i].Key, MAPVK_VK_TO_VSC));
    k.dwFlags = (keys[i].Extended ? KEYEVENTF_EXTENDEDKEY : 0) | (keys[i].Up ? KEYEVENTF_KEYUP : 0);
    k.dwExtraInfo = TENVORA_OWN_INPUT;
  }
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size()) {
    // A desktop that takes no input (locked, another one's) may have taken part of
    // a chord: release what could be held, so no modifier stays down.
    Trace(L"keys sent: " + std::to_wstring(sent) + L" of " + std::to_wstring(inputs.size()));
    for (std::size_t i = sent; i < keys.size(); ++i)
      if (keys[i].Up) SendInput(1, &inputs[i], sizeof(INPUT));
  }
}
