#include "testing/TypingProgram.h"

#include <cwctype>
#include <filesystem>
#include <iterator>
#include <vector>

#include "testing/XKeys.h"

namespace qorn::testing {

namespace {

INPUT Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

bool Send(std::vector<INPUT> inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

bool PressKey(WORD vk) { return Send({Key(vk, false), Key(vk, true)}); }

bool PressChord(WORD modifier, WORD vk) {
  return Send({Key(modifier, false), Key(vk, false), Key(vk, true), Key(modifier, true)});
}

bool ClickAt(int x, int y) {
  if (!SetCursorPos(x, y)) return false;
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return SendInput(2, in, sizeof(INPUT)) == 2;
}

TTypingProgram::TTypingProgram()
    : process_(std::filesystem::path(QORN_TESTING_BINARY_DIR) / "bin" / "typing_window.exe") {
  WaitFor(
      [&] {
        window_ = FindWindowW(L"QornTypingWindow", nullptr);
        return window_ && (edit_ = GetDlgItem(window_, 1)) != nullptr;
      },
      std::chrono::seconds(20));
  if (!edit_) window_ = nullptr;
}

TTypingProgram::~TTypingProgram() {
  if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (process_.wait(std::chrono::seconds(10)) == -1) process_.kill();
}

bool TTypingProgram::ToFront() {
  if (!window_) return false;
  // Held for a moment: a desktop starting with the session takes the front once.
  const auto steady = std::chrono::milliseconds(150);
  auto since = std::chrono::steady_clock::now();
  return WaitFor(
      [&] {
        if (GetForegroundWindow() != window_) {
          SetForegroundWindow(window_);
          since = std::chrono::steady_clock::now();
          return false;
        }
        return std::chrono::steady_clock::now() - since >= steady;
      },
      std::chrono::seconds(30));
}

std::wstring TTypingProgram::Typed() const {
  wchar_t text[256] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(edit_, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &length);
  return text;
}

bool TTypingProgram::TypeLetter(wchar_t letter, std::wstring& typed) {
  const std::wstring expected = Typed() + static_cast<wchar_t>(std::towlower(letter));
  if (!PressKey(static_cast<WORD>(std::towupper(letter)))) return false;
  const bool arrived = WaitFor([&] { return Typed() == expected; }, std::chrono::seconds(5));
  typed = Typed();
  return arrived;
}

bool TTypingProgram::TypeThroughX(std::string_view text, std::wstring& typed) {
  const std::wstring expected = Typed() + std::wstring(text.begin(), text.end());
  if (!XTypeText(text)) {
    typed = Typed();
    return false;
  }
  const bool arrived = WaitFor([&] { return Typed() == expected; }, std::chrono::seconds(5));
  typed = Typed();
  return arrived;
}

std::string TTypingProgram::WhereKeysGo() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const bool known = window_ && GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
  return "in front: " + WindowDescription(GetForegroundWindow()) +
         (known ? "; the program's active window: " + WindowDescription(info.hwndActive) +
                      ", its focus: " + WindowDescription(info.hwndFocus)
                : "; the program's windows unknown") +
         "; the X keyboard focus: \"" + XKeyboardFocusName() + "\"";
}

}  // namespace qorn::testing
