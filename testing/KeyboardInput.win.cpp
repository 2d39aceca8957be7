#include "testing/KeyboardInput.h"

#include "testing/WinTesting.h"

namespace qorn::testing {

namespace {

INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

bool Send(std::vector<INPUT> inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

bool IsExtendedKey(WORD vk) {
  return vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_LWIN || vk == VK_RWIN || vk == VK_APPS;
}

std::uint8_t Code2Of(WORD vk) {
  const auto scan = static_cast<std::uint8_t>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0x7F);
  return static_cast<std::uint8_t>(scan | (IsExtendedKey(vk) ? 0x80 : 0));
}

std::string ModifiersOf(const std::vector<WORD>& modifiers) {
  static constexpr WORD positions[8] = {VK_LSHIFT, VK_LCONTROL, VK_LWIN, VK_LMENU,
                                        VK_RMENU,  VK_RWIN,     VK_RCONTROL, VK_RSHIFT};
  std::string state(8, '0');
  for (WORD modifier : modifiers)
    for (int i = 0; i < 8; ++i)
      if (positions[i] == modifier) state[static_cast<std::size_t>(i)] = '1';
  return state;
}

bool SendKey(WORD vk, bool up) { return Send({KeyInput(vk, up)}); }

bool PressKey(WORD vk) { return Send({KeyInput(vk, false), KeyInput(vk, true)}); }

bool PressChord(const std::vector<WORD>& modifiers, WORD vk) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(vk, false));
  inputs.push_back(KeyInput(vk, true));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) inputs.push_back(KeyInput(*it, true));
  return Send(std::move(inputs));
}

TFrontWindow::TFrontWindow(RECT at, TExtra extra) : extra_(std::move(extra)) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"QornTestFrontWindow";
  RegisterClassW(&wc);  // fails harmlessly for the second window of a test
  hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"in front", WS_POPUP | WS_VISIBLE, at.left, at.top,
                          at.right - at.left, at.bottom - at.top, nullptr, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TFrontWindow::~TFrontWindow() { DestroyWindow(hwnd_); }

bool TFrontWindow::Activate() { return BringToFrontWithFocus(hwnd_); }

LRESULT CALLBACK TFrontWindow::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TFrontWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) self->KeyDowns.push_back(wParam);
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP) self->KeyUps.push_back(wParam);
    if (self->extra_ && self->extra_(msg, wParam, lParam)) return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace qorn::testing
