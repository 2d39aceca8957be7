#include "tenvora/HookThread.win.h"

#include <optional>

#include "tenvora/KeyValues.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qorn::tenvora {

namespace {

constexpr UINT WM_TENVORA_REQUEST = WM_APP + 1;
constexpr UINT WM_TENVORA_SEND_HELD = WM_APP + 2;
constexpr wchar_t ThreadWindowClass[] = L"TenvoraHookThread";
constexpr UINT_PTR WatchdogTimer = 1;
constexpr UINT WatchdogPeriodMs = 500;
// How long the hook must go uncalled before raw keys are watched for keys it missed.
constexpr std::uint32_t RawWatchAfterQuietMs = 2000;

// The hook's key event as the key road takes it, and the road's input as SendInput
// takes it (a time of 0: the time it is sent).
RoadKey RoadKeyOf(const KBDLLHOOKSTRUCT& key) {
  return {key.vkCode, key.scanCode, key.flags, key.time, key.dwExtraInfo};
}

INPUT InputOf(const RoadKey& key) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = static_cast<WORD>(key.scan);
  input.ki.dwFlags = (key.up() ? KEYEVENTF_KEYUP : 0) | ((key.flags & FlagExtended) ? KEYEVENTF_EXTENDEDKEY : 0);
  // A character another program typed (KEYEVENTF_UNICODE) comes as VK_PACKET, with
  // the character for its scan code.
  if (key.vk == VK_PACKET) input.ki.dwFlags |= KEYEVENTF_UNICODE;
  else input.ki.wVk = static_cast<WORD>(key.vk);
  input.ki.time = key.time;
  input.ki.dwExtraInfo = key.extra;
  return input;
}

HINSTANCE LibraryInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// The one hook thread of the process, for the hook procedures (they get no context).
HookThread* g_hookThread = nullptr;

std::optional<std::uint32_t> LowLevelHooksTimeout() {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LowLevelHooksTimeout", RRF_RT_REG_DWORD,
                   nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

}  // namespace

bool HookThread::Start() {
  if (window_) return true;
  // The thread runs code of this library until the process ends: never unload it.
  HMODULE pinned = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&HookThread::ThreadMain), &pinned))
    return false;
  if (!requestDone_) requestDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!requestDone_) return false;
  g_hookThread = this;
  thread_ = CreateThread(nullptr, 0, &HookThread::ThreadMain, this, 0, nullptr);
  if (!thread_) return false;
  // The thread signals once its window exists (or it gave up).
  const HANDLE waits[] = {requestDone_, thread_};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 || !requestResult_) {
    CloseHandle(thread_);
    thread_ = nullptr;
    return false;
  }
  return true;
}

DWORD WINAPI HookThread::ThreadMain(void* param) {
  auto* self = static_cast<HookThread*>(param);
  // The system gives a low-level hook little time: answer before anything else runs.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = &HookThread::WindowProc;
  cls.hInstance = LibraryInstance();
  cls.lpszClassName = ThreadWindowClass;
  RegisterClassExW(&cls);
  HWND wnd = CreateWindowExW(0, ThreadWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             LibraryInstance(), nullptr);
  self->window_ = wnd;
  self->requestResult_ = wnd != nullptr;
  SetEvent(self->requestDone_);
  if (!wnd) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

bool HookThread::Ask(Request request) {
  if (!window_) return false;
  requestResult_ = false;
  if (!PostMessageW(window_, WM_TENVORA_REQUEST, request, 0)) return false;
  // The hook thread never blocks longer than one bounded answer wait.
  WaitForSingleObject(requestDone_, INFINITE);
  return requestResult_;
}

bool HookThread::HookKeyboard() { return Ask(RequestHookKeyboard); }
void HookThread::UnhookKeyboard() { Ask(RequestUnhookKeyboard); }
bool HookThread::BlockMouse(bool on) { return Ask(on ? RequestBlockMouse : RequestFreeMouse); }
bool HookThread::WatchMouseButtons(bool on) {
  return Ask(on ? RequestWatchMouseButtons : RequestUnwatchMouseButtons);
}

bool HookThread::HandleRequest(Request request) {
  switch (request) {
    case RequestHookKeyboard:
      answerBound_ = AnswerWaitBound(LowLevelHooksTimeout());
      if (!InstallKeyboardHook()) return false;
      WatchRawKeyboard(true);
      return true;
    case RequestUnhookKeyboard:
      WatchRawKeyboard(false);
      ReleaseKeyboardHook();
      return true;
    case RequestBlockMouse:
    case RequestFreeMouse:
      mouseBlocked_ = request == RequestBlockMouse;
      return UpdateMouseHook();
    case RequestWatchMouseButtons:
    case RequestUnwatchMouseButtons:
      mouseButtonsWatched_ = request == RequestWatchMouseButtons;
      mouseButtonSinceKey_ = false;
      return UpdateMouseHook();
  }
  return false;
}

bool HookThread::UpdateMouseHook() {
  const bool wanted = mouseBlocked_ || mouseButtonsWatched_;
  if (wanted && !mouseHook_) mouseHook_ = SetWindowsHookExW(WH_MOUSE_LL, &HookThread::MouseProc, LibraryInstance(), 0);
  if (!wanted && mouseHook_) {
    UnhookWindowsHookEx(mouseHook_);
    mouseHook_ = nullptr;
  }
  return wanted == (mouseHook_ != nullptr);
}

bool HookThread::InstallKeyboardHook() {
  ReleaseKeyboardHook();
  road_.ForgetSystemKeys();
  keyboardHook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &HookThread::KeyboardProc, LibraryInstance(), 0);
  keyboardHooked_.store(keyboardHook_ != nullptr, std::memory_order_release);
  watchdog_.HookInstalled(GetTickCount());
  return keyboardHook_ != nullptr;
}

void HookThread::ReleaseKeyboardHook() {
  // Fails harmlessly when the system has removed the hook already.
  keyboardHooked_.store(false, std::memory_order_release);
  if (keyboardHook_) UnhookWindowsHookEx(keyboardHook_);
  keyboardHook_ = nullptr;
}

void HookThread::WatchRawKeyboard(bool on) {
  if (on) {
    SetTimer(window_, WatchdogTimer, WatchdogPeriodMs, nullptr);
  } else {
    KillTimer(window_, WatchdogTimer);
    if (rawWatching_) rawKeys_.Watch(false);
    rawWatching_ = false;
  }
}

void HookThread::CheckKeyboardHook() {
  if (!keyboardHook_) return;
  const std::uint32_t now = GetTickCount();
  // Judged now rather than as the raw key came: a hook call after it only makes the
  // key more plainly the hook's.
  if (const auto raw = rawKeys_.TakeLatest()) watchdog_.RawKey(*raw);
  if (watchdog_.HookMissedKeys(now)) InstallKeyboardHook();
  // Raw input costs every key a little, even watched on another thread: it is
  // watched only while the hook has been quiet a while, which is when a hook the
  // system removed shows. While keys come through the hook, it plainly works.
  const bool quiet = watchdog_.QuietFor(now) >= RawWatchAfterQuietMs;
  if (quiet == rawWatching_) return;
  // Without raw input there is no watchdog, but the hook itself still works.
  if (quiet && !rawKeys_.Start()) return;
  rawKeys_.Watch(quiet);
  rawWatching_ = quiet;
}

LRESULT CALLBACK HookThread::WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HookThread* self = g_hookThread;
  switch (msg) {
    case WM_TENVORA_REQUEST:
      self->requestResult_ = self->HandleRequest(static_cast<Request>(wParam));
      SetEvent(self->requestDone_);
      return 0;
    case WM_TIMER:
      if (wParam == WatchdogTimer) self->CheckKeyboardHook();
      return 0;
    case WM_TENVORA_SEND_HELD:
      self->road_.SendHeld();
      return 0;
    case WM_CLOSE:
      return 0;  // lives as long as the process
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK HookThread::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code != HC_ACTION) return CallNextHookEx(nullptr, code, wParam, lParam);
  HookThread* self = g_hookThread;
  // Both hooks run on this thread (nested only inside a call of its own, see
  // KeyRoad.h): the state needs no lock.
  self->road_.HookCallBegins();
  const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  self->watchdog_.HookCalled(GetTickCount());
  const bool swallowed = self->road_.Take(RoadKeyOf(key), static_cast<std::int32_t>(wParam));
  const LRESULT result = swallowed ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
  self->road_.HookCallEnds();
  return result;
}

std::optional<std::int32_t> HookThread::Outside::Ask(const KeyEvent& event) {
  return thread_.exchange_.Submit(event, thread_.answerBound_);
}

void HookThread::Outside::Report(const KeyEvent& event) { thread_.exchange_.Report(event); }

std::int32_t HookThread::Outside::TakeMouseMark() {
  const bool mark = thread_.mouseButtonSinceKey_;
  thread_.mouseButtonSinceKey_ = false;
  return mark ? TENVORA_AFTER_MOUSE_BUTTON : 0;
}

unsigned HookThread::Outside::Send(const std::vector<RoadKey>& keys) {
  std::vector<INPUT> inputs;
  inputs.reserve(keys.size());
  for (const RoadKey& key : keys) inputs.push_back(InputOf(key));
  return thread_.sendInput_(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool HookThread::Outside::AskToSendHeld() {
  // Posted: the thread takes it once the hook call in progress has handed back.
  return PostMessageW(thread_.window_, WM_TENVORA_SEND_HELD, 0, 0) != 0;
}

std::uint32_t HookThread::Outside::Now() { return GetTickCount(); }

LRESULT CALLBACK HookThread::MouseProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    HookThread* self = g_hookThread;
    if (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN || wParam == WM_XBUTTONDOWN)
      self->mouseButtonSinceKey_ = true;
    if (self->mouseBlocked_) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace qorn::tenvora
