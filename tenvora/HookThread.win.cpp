#include "tenvora/HookThread.win.h"

#include <algorithm>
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
// A key no keyboard has and no program answers: between the Alt or Win key's down and
// up, it makes the pair no tap of the modifier for the system.
constexpr WORD NeutralVk = TENVORA_NEUTRAL_VK;
INPUT LibraryKey(WORD vk, WORD scan, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  input.ki.dwExtraInfo = TENVORA_LIBRARY_INPUT;  // the hook lets it through, untouched
  return input;
}

DWORD KeyFlags(const KBDLLHOOKSTRUCT& key) {
  return ((key.flags & LLKHF_UP) ? KEYEVENTF_KEYUP : 0) | ((key.flags & LLKHF_EXTENDED) ? KEYEVENTF_EXTENDEDKEY : 0);
}

// A key sent again as it came: its key or character, scan code, flags and extra
// information (another program's mark, Qorn's own, or none). One thing cannot be
// kept: sent by a program, it is injected input (LLKHF_INJECTED), even a keyboard's.
// Its time is one millisecond before its own. That tells it from every key that came
// after it (with its time or later), a letter twice in a row sent at once among them,
// while the program in front sees the time it was typed, near enough.
INPUT AsItCame(const KBDLLHOOKSTRUCT& key) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = static_cast<WORD>(key.scanCode);
  input.ki.dwFlags = KeyFlags(key);
  // A character another program typed (KEYEVENTF_UNICODE) comes as VK_PACKET, with
  // the character for its scan code.
  if (key.vkCode == VK_PACKET) input.ki.dwFlags |= KEYEVENTF_UNICODE;
  else input.ki.wVk = static_cast<WORD>(key.vkCode);
  input.ki.time = key.time - 1;
  if (input.ki.time == 0) --input.ki.time;  // 0 would stand for "now"
  input.ki.dwExtraInfo = key.dwExtraInfo;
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
  // What the system holds from before is not known.
  pressPassed_.reset();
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
      self->SendHeld();
      return 0;
    case WM_CLOSE:
      return 0;  // lives as long as the process
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK HookThread::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code != HC_ACTION) return CallNextHookEx(nullptr, code, wParam, lParam);
  HookThread* self = g_hookThread;
  // Both hooks run on this thread (nested only inside a call of its own, see held_):
  // the state needs no lock.
  ++self->hookCalls_;
  const bool swallowed =
      self->TakeKey(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam), static_cast<std::int32_t>(wParam));
  const LRESULT result = swallowed ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
  --self->hookCalls_;
  return result;
}

bool HookThread::TakeKey(const KBDLLHOOKSTRUCT& key, std::int32_t message) {
  watchdog_.HookCalled(GetTickCount());
  if (!IsKeyMessage(message)) return false;
  // The library's own input, and keys it sent again, go straight on: they are in
  // their place already, and the callbacks had them.
  if (CameThrough(key) || key.dwExtraInfo == TENVORA_LIBRARY_INPUT) return false;
  // Qorn's emulated input reaches no callback, but it too keeps its place behind
  // the library's input (a binding's keys behind the release of the tap that ran it).
  if (key.dwExtraInfo == TENVORA_OWN_INPUT) return KeepsItsPlace(key);
  if (key.dwExtraInfo == TENVORA_OWN_INPUT_HELD_AGAIN) return TakeHeldAgain(key);
  const std::int32_t afterMouseButton = mouseButtonSinceKey_ ? TENVORA_AFTER_MOUSE_BUTTON : 0;
  mouseButtonSinceKey_ = false;
  const KeyEvent event{static_cast<std::int32_t>(key.vkCode & 0xFF), SecondCode(key.scanCode, key.flags),
                       ExtraValue(key.flags) | afterMouseButton, message,
                       ModifierCode(key.vkCode, key.scanCode, key.flags, message)};
  const bool up = (key.flags & LLKHF_UP) != 0;
  // Alt or Win let go after a chord's key was taken under it: the hook knows already,
  // and the program hears of it as passed.
  if (event.modifier != 0 && up && heldModifiers_.Up(event.modifier / 10)) {
    exchange_.Report(event);
    return LetGoBehindNeutralKey(key);
  }
  const auto answer = exchange_.Submit(event, answerBound_);
  const bool taken = answer && (*answer == TENVORA_TAKE || *answer == TENVORA_TAKE_AND_LET_GO);
  NoteKey(event, up, taken);
  // A key-up taken releases nothing of the system's any more (a release let go goes
  // as the library's).
  if (taken && up) pressPassed_.reset(key.vkCode & 0xFF);
  if (taken && *answer == TENVORA_TAKE_AND_LET_GO && up) return LetGoBehindNeutralKey(key);
  if (taken) return true;
  return KeepsItsPlace(key);
}

void HookThread::NoteKey(const KeyEvent& event, bool up, bool taken) {
  if (event.modifier == 0) heldModifiers_.OtherKey(!up, taken);
  else if (!up) heldModifiers_.Down(event.modifier / 10, taken);
  // A modifier's key-up left the state at heldModifiers_.Up.
}

bool HookThread::TakeHeldAgain(const KBDLLHOOKSTRUCT& key) {
  const int position = ModifierPosition(key.vkCode, key.scanCode, key.flags);
  // The user's release came through first: the key stays let go.
  if (!(key.flags & LLKHF_UP) && !heldModifiers_.PressedAgain(position)) return true;
  return KeepsItsPlace(key);
}

bool HookThread::LetGoBehindNeutralKey(const KBDLLHOOKSTRUCT& key) {
  // The key's release is the library's now.
  pressPassed_.reset(key.vkCode & 0xFF);
  const std::vector<INPUT> keys = {
      LibraryKey(NeutralVk, 0, 0), LibraryKey(NeutralVk, 0, KEYEVENTF_KEYUP),
      LibraryKey(static_cast<WORD>(key.vkCode), static_cast<WORD>(key.scanCode), KeyFlags(key))};
  if (Deferring()) {
    Defer(keys);
    return true;
  }
  const UINT sent = Send(keys);
  if (sent == keys.size()) return true;
  // No release of ours: the key-up itself lets go of the key, behind the neutral
  // key's own release when only its press went.
  if (sent == 1) Send({keys[1]});
  return false;
}

bool HookThread::KeepsItsPlace(const KBDLLHOOKSTRUCT& key) {
  const std::size_t vk = key.vkCode & 0xFF;
  const bool up = (key.flags & LLKHF_UP) != 0;
  const bool pressPassed = pressPassed_.test(vk);
  if (up) pressPassed_.reset(vk);
  if (!MustWait(key)) {
    if (!up) pressPassed_.set(vk);
    return false;
  }
  // A key-up whose key-down reached the system passes now, whatever becomes of the
  // library's input on its way: the system may drop that, and with it the only release
  // the key would get. Behind a repeat of it sent again it goes once more. Not while a
  // key is still in the hook, though: that may be its own repeat, which it would overtake.
  if (up && pressPassed && !Deferring()) {
    if (PressSentAgainOnItsWay(key.vkCode)) Hold(key);
    return false;
  }
  if (Hold(key)) return true;
  if (!up) pressPassed_.set(vk);  // not sent again: it passes rather than be lost
  return false;
}

bool HookThread::MustWait(const KBDLLHOOKSTRUCT& key) {
  if (Deferring()) return true;
  if (onItsWay_.empty()) return false;
  // Input of the library's own holds no key any longer once a key made well after it
  // comes first: the system takes input in the order it was made, so it dropped ours.
  // The key's own time counts, not the time it reaches the hook: on a busy machine a
  // key typed just before ours went in may reach the hook long after, and must wait
  // behind ours still, or it would overtake a press the library sent again.
  const DWORD waitMs = releaseWaitMs_.load(std::memory_order_relaxed);
  if (static_cast<std::int32_t>(key.time - waitingSince_) > static_cast<std::int32_t>(waitMs)) {
    for (const OnItsWay& sent : onItsWay_)
      if (sent.again) givenUp_.push_back(sent);
    while (givenUp_.size() > MaxGivenUp) givenUp_.pop_front();
    onItsWay_.clear();
    return false;
  }
  return true;
}

bool HookThread::Hold(const KBDLLHOOKSTRUCT& key) {
  const INPUT again = AsItCame(key);
  if (Deferring()) {
    Defer({again});
    return true;
  }
  // The library's input is in the system's input already: this key goes in behind it.
  return Send({again}) == 1;
}

bool HookThread::PressSentAgainOnItsWay(DWORD vk) const {
  return std::any_of(onItsWay_.begin(), onItsWay_.end(),
                     [vk](const OnItsWay& sent) { return sent.again && !sent.up && sent.vk == vk; });
}

void HookThread::Defer(const std::vector<INPUT>& keys) {
  held_.insert(held_.end(), keys.begin(), keys.end());
  if (sendHeldAsked_) return;
  // Posted: the thread takes it once the hook call in progress has handed back, and
  // the system has the key of that call.
  sendHeldAsked_ = PostMessageW(window_, WM_TENVORA_SEND_HELD, 0, 0) != 0;
}

UINT HookThread::Send(std::vector<INPUT> keys) {
  // Expected before they are sent: the system may run this hook for them before
  // SendInput returns (under wine it does, for each in turn). The wait starts with
  // the library's own input, or with keys sent again when nothing else is on its
  // way; a key sent again behind input on its way does not renew it.
  bool startsTheWait = onItsWay_.empty();
  for (const INPUT& in : keys) {
    onItsWay_.push_back(OnItsWayOf(in));
    startsTheWait |= !onItsWay_.back().again;
  }
  if (startsTheWait) waitingSince_ = GetTickCount();
  ++sending_;
  const UINT sent = sendInput_(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  --sending_;
  // What did not go will not come; it was the last to be expected (keys held
  // meanwhile wait in held_).
  for (std::size_t i = sent; i < keys.size() && !onItsWay_.empty(); ++i) onItsWay_.pop_back();
  return sent;
}

void HookThread::SendHeld() {
  sendHeldAsked_ = false;
  if (hookCalls_ > 0 || sending_ > 0) {
    sendHeldAsked_ = PostMessageW(window_, WM_TENVORA_SEND_HELD, 0, 0) != 0;
    return;
  }
  // Keys held while these are sent join the next round, behind them.
  while (!held_.empty()) {
    std::vector<INPUT> keys;
    keys.swap(held_);
    const UINT sent = Send(keys);
    // Swallowed already, they cannot pass any more: each that did not go is tried
    // once more on its own.
    for (std::size_t i = sent; i < keys.size(); ++i) Send({keys[i]});
  }
}

HookThread::OnItsWay HookThread::OnItsWayOf(const INPUT& input) {
  const KEYBDINPUT& ki = input.ki;
  return {(ki.dwFlags & KEYEVENTF_UNICODE) ? static_cast<DWORD>(VK_PACKET) : ki.wVk,
          ki.wScan,
          (ki.dwFlags & KEYEVENTF_KEYUP) != 0,
          ki.dwExtraInfo,
          ki.time,
          ki.dwExtraInfo != TENVORA_LIBRARY_INPUT};
}

bool HookThread::OnItsWay::Is(const KBDLLHOOKSTRUCT& key) const {
  if (key.vkCode != vk || ((key.flags & LLKHF_UP) != 0) != up || key.dwExtraInfo != extra) return false;
  // A key sent again carries no mark of the library's: it is known by all it went
  // with, its time above all (see AsItCame).
  return !again || (key.scanCode == scan && key.time == time && (key.flags & LLKHF_INJECTED));
}

bool HookThread::CameThrough(const KBDLLHOOKSTRUCT& key) {
  if (onItsWay_.empty() && givenUp_.empty()) return false;
  const auto sentAs = [&](const OnItsWay& sent) { return sent.Is(key); };
  // In the order sent: any before it that never came, never will.
  const auto it = std::find_if(onItsWay_.begin(), onItsWay_.end(), sentAs);
  if (it != onItsWay_.end()) {
    pressPassed_.set(it->vk & 0xFF, !it->up);
    onItsWay_.erase(onItsWay_.begin(), it + 1);
    waitingSince_ = GetTickCount();
    return true;
  }
  const auto late = std::find_if(givenUp_.begin(), givenUp_.end(), sentAs);
  if (late == givenUp_.end()) return false;
  givenUp_.erase(givenUp_.begin(), late + 1);
  return true;
}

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
