// Injects keyboard and mouse input with SendInput and records, with low-level hooks of
// its own installed before the hook under test, what comes out after that hook.
//
//   tenvora_injector READY-EVENT GO-EVENT OUT-FILE TOKEN...
// It sets READY-EVENT once its hooks are in, waits for GO-EVENT, sends the tokens and
// writes OUT-FILE. Tokens: dVK:SCAN / uVK:SCAN key down / up (suffix x: extended key,
// o: marked as Qorn's own input, h: as Qorn's own press of a modifier held again, f:
// marked by another program, c: the character SCAN (KEYEVENTF_UNICODE, VK 0), s:
// stamped as made when the token before it was sent, a key typed at once that reaches
// the hooks only later), wMS wait, m mouse move, b left click, each sent by its own
// SendInput; kTOKEN+TOKEN+... the keys of these tokens in one SendInput; eVK
// waits (10 s at most) until a key-up of VK has come out of the hook under test.
// tVK=TOKEN+TOKEN+... sends nothing itself: when the key-down of VK comes out of the
// hook under test, another thread sends these tokens (each by its own SendInput), and
// the hook here holds that key-down until they are sent (keys typed while a key is
// still in the hooks).
// OUT-FILE lines: "key VK SCAN FLAGS MSG EXTRA HELD" (EXTRA: 0, or 1 for Qorn's own
// input, 2 for the hook library's own, 3 for another program's mark; HELD: the modifiers the system holds down as
// the key comes, as letters: s LShift, c LCtrl, w LWin, a LAlt, '-' for none),
// "mouse MSG MILLISECONDS-LATE", "sent TOKEN MILLISECONDS".
// The system may call the hooks after SendInput has returned: the file is written
// once a marker key sent last (Qorn's own input, so the hook under test lets it
// through untouched, maybe behind its own) has come out, so everything sent before
// it has come out too; exit code 6 says it never did.
#include "vcl/Win.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "tenvora/Tenvora.h"

namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

void Record(std::string line) {
  std::lock_guard lock(g_mutex);
  g_lines.push_back(std::move(line));
}

// An unassigned key code, sent as a key-up only (not the neutral key that Tenvora
// sends itself, 0xE8).
constexpr WORD MarkerVk = 0x97;
HANDLE g_markerSeen = nullptr;

bool Ours(ULONG_PTR extra) { return extra == TENVORA_OWN_INPUT || extra == TENVORA_LIBRARY_INPUT; }

// The extra information of input another program marks as its own.
constexpr ULONG_PTR AnotherProgramsMark = 0x07E57ED;

// The key-ups that came out, for eVK (under g_mutex).
std::vector<DWORD> g_upsSeen;

// The keys another thread sends when a key-down comes out (tVK=...).
struct Trigger {
  DWORD vk = 0;
  std::vector<std::wstring> tokens;
  HANDLE fire = nullptr;  // set by the hook
  HANDLE thread = nullptr;
};
Trigger g_trigger;

std::string HeldModifiers() {
  std::string held;
  const struct {
    int vk;
    char letter;
  } modifiers[] = {{VK_LSHIFT, 's'}, {VK_LCONTROL, 'c'}, {VK_LWIN, 'w'}, {VK_LMENU, 'a'}};
  for (const auto& m : modifiers)
    if (GetAsyncKeyState(m.vk) & 0x8000) held += m.letter;
  return held.empty() ? "-" : held;
}

LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (k->vkCode == MarkerVk && Ours(k->dwExtraInfo)) {
      SetEvent(g_markerSeen);
      return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    const int extra = k->dwExtraInfo == TENVORA_OWN_INPUT       ? 1
                      : k->dwExtraInfo == TENVORA_LIBRARY_INPUT ? 2
                      : k->dwExtraInfo == AnotherProgramsMark   ? 3
                                                                : 0;
    Record("key " + std::to_string(k->vkCode) + " " + std::to_string(k->scanCode) + " " +
           std::to_string(k->flags) + " " + std::to_string(wParam) + " " + std::to_string(extra) + " " +
           HeldModifiers());
    if (g_trigger.fire && k->vkCode == g_trigger.vk && !(k->flags & LLKHF_UP) &&
        WaitForSingleObject(g_trigger.fire, 0) == WAIT_TIMEOUT) {
      SetEvent(g_trigger.fire);
      WaitForSingleObject(g_trigger.thread, 5000);
    }
    if (k->flags & LLKHF_UP) {
      std::lock_guard lock(g_mutex);
      g_upsSeen.push_back(k->vkCode);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
  // How long the event waited for this hook tells a starved machine from a lost event.
  if (code == HC_ACTION)
    Record("mouse " + std::to_string(wParam) + " " +
           std::to_string(GetTickCount() - reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam)->time));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

HANDLE g_hooked = nullptr;
// When the last token's SendInput began (the time stamp of a key sent with suffix s).
DWORD g_lastSendStart = 0;

constexpr UINT WM_IN_THE_LOOP = WM_APP + 1;

DWORD WINAPI HookThread(void*) {
  // As high as the hook thread under test, so that a loaded machine starves neither.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  const bool ok = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardProc, GetModuleHandleW(nullptr), 0) &&
                  SetWindowsHookExW(WH_MOUSE_LL, MouseProc, GetModuleHandleW(nullptr), 0);
  if (!ok) return 1;
  // Ready only once this thread takes its messages: the hooks are called through
  // them, and the first events sent before the loop ran were seen to be lost.
  PostThreadMessageW(GetCurrentThreadId(), WM_IN_THE_LOOP, 0, 0);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_IN_THE_LOOP) SetEvent(g_hooked);
    DispatchMessageW(&msg);
  }
  return 0;
}

bool KeyInput(const std::wstring& token, INPUT& in) {
  unsigned vk = 0, scan = 0;
  wchar_t rest[8] = {};
  if (swscanf(token.c_str() + 1, L"%u:%u%7ls", &vk, &scan, rest) < 2) return false;
  const std::wstring suffix = rest;
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = static_cast<WORD>(vk);
  in.ki.wScan = static_cast<WORD>(scan);
  if (token[0] == L'u') in.ki.dwFlags |= KEYEVENTF_KEYUP;
  if (suffix.find(L'x') != std::wstring::npos) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  if (suffix.find(L'o') != std::wstring::npos) in.ki.dwExtraInfo = TENVORA_OWN_INPUT;
  if (suffix.find(L'h') != std::wstring::npos) in.ki.dwExtraInfo = TENVORA_OWN_INPUT_HELD_AGAIN;
  if (suffix.find(L'f') != std::wstring::npos) in.ki.dwExtraInfo = AnotherProgramsMark;
  if (suffix.find(L'c') != std::wstring::npos) in.ki.dwFlags |= KEYEVENTF_UNICODE;
  if (suffix.find(L's') != std::wstring::npos) in.ki.time = g_lastSendStart;
  return true;
}

bool Send(const std::wstring& token);

DWORD WINAPI TriggerThread(void*) {
  if (WaitForSingleObject(g_trigger.fire, 30000) != WAIT_OBJECT_0) return 1;
  for (const std::wstring& t : g_trigger.tokens)
    if (!Send(t)) return 2;
  return 0;
}

std::vector<std::wstring> SplitTokens(const std::wstring& text) {
  std::vector<std::wstring> tokens;
  std::size_t start = 0;
  for (std::size_t plus; (plus = text.find(L'+', start)) != std::wstring::npos; start = plus + 1)
    tokens.push_back(text.substr(start, plus - start));
  tokens.push_back(text.substr(start));
  return tokens;
}

bool Send(const std::wstring& token) {
  std::vector<INPUT> inputs;
  INPUT in{};
  switch (token.empty() ? L'?' : token[0]) {
    case L'd':
    case L'u':
      if (!KeyInput(token, in)) return false;
      inputs.push_back(in);
      break;
    case L'k':
      for (const std::wstring& key : SplitTokens(token.substr(1))) {
        INPUT one{};
        if (key.empty() || (key[0] != L'd' && key[0] != L'u') || !KeyInput(key, one)) return false;
        inputs.push_back(one);
      }
      break;
    case L't': {
      const std::size_t equals = token.find(L'=');
      if (equals == std::wstring::npos || g_trigger.fire) return false;
      g_trigger.vk = static_cast<DWORD>(_wtoi(token.c_str() + 1));
      g_trigger.tokens = SplitTokens(token.substr(equals + 1));
      g_trigger.fire = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      g_trigger.thread = CreateThread(nullptr, 0, TriggerThread, nullptr, 0, nullptr);
      return g_trigger.thread != nullptr;
    }
    case L'w':
      Sleep(static_cast<DWORD>(_wtoi(token.c_str() + 1)));
      return true;
    case L'e': {
      const DWORD vk = static_cast<DWORD>(_wtoi(token.c_str() + 1));
      for (int waited = 0; waited < 10000; waited += 5) {
        {
          std::lock_guard lock(g_mutex);
          if (std::find(g_upsSeen.begin(), g_upsSeen.end(), vk) != g_upsSeen.end()) return true;
        }
        Sleep(5);
      }
      return false;
    }
    case L'm':
      in.type = INPUT_MOUSE;
      in.mi.dx = 3;
      in.mi.dy = 3;
      in.mi.dwFlags = MOUSEEVENTF_MOVE;
      inputs.push_back(in);
      break;
    case L'b':
      in.type = INPUT_MOUSE;
      in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
      inputs.push_back(in);
      in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
      inputs.push_back(in);
      break;
    default:
      return false;
  }
  const ULONGLONG start = GetTickCount64();
  g_lastSendStart = GetTickCount();
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  std::string narrow(token.begin(), token.end());
  Record("sent " + narrow + " " + std::to_string(GetTickCount64() - start));
  return true;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 4) return 2;
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
  HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, argv[2]);
  if (!ready || !go) return 2;
  g_hooked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_markerSeen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, HookThread, nullptr, 0, nullptr);
  const HANDLE started[] = {g_hooked, thread};
  if (WaitForMultipleObjects(2, started, FALSE, 10000) != WAIT_OBJECT_0) return 4;
  SetEvent(ready);
  if (WaitForSingleObject(go, 20000) != WAIT_OBJECT_0) return 3;
  for (int i = 4; i < argc; ++i)
    if (!Send(argv[i])) return 2;
  // The keys of a trigger that fired go before the marker.
  if (g_trigger.thread && WaitForSingleObject(g_trigger.fire, 0) == WAIT_OBJECT_0) {
    DWORD sent = 1;
    if (WaitForSingleObject(g_trigger.thread, 30000) != WAIT_OBJECT_0 || !GetExitCodeThread(g_trigger.thread, &sent) ||
        sent != 0)
      return 7;
  }
  INPUT marker{};
  marker.type = INPUT_KEYBOARD;
  marker.ki.wVk = MarkerVk;
  marker.ki.dwFlags = KEYEVENTF_KEYUP;
  marker.ki.dwExtraInfo = TENVORA_OWN_INPUT;
  SendInput(1, &marker, sizeof marker);
  if (WaitForSingleObject(g_markerSeen, 30000) != WAIT_OBJECT_0) return 6;
  FILE* out = _wfopen(argv[3], L"w");
  if (!out) return 5;
  {
    std::lock_guard lock(g_mutex);
    for (const auto& line : g_lines) fprintf(out, "%s\n", line.c_str());
  }
  fclose(out);
  return 0;
}
