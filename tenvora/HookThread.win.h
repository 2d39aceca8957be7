// The library's own thread: it holds the low-level keyboard and mouse hooks, so the
// system calls them there, whatever the program's threads are doing, and checks
// (with the raw keyboard input another thread watches) that the system has not
// removed the keyboard hook, putting it back if it has. It does nothing else, so no
// other work of its stands between a key and its hook call.
#pragma once
#include "vcl/Win.h"

#include <atomic>
#include <bitset>
#include <chrono>
#include <deque>
#include <vector>

#include "tenvora/HeldModifiers.h"
#include "tenvora/HookWatchdog.h"
#include "tenvora/KeyExchange.h"
#include "tenvora/RawKeyWatch.win.h"

namespace qorn::tenvora {

class HookThread {
 public:
  explicit HookThread(KeyExchange& exchange) : exchange_(exchange) {}
  HookThread(const HookThread&) = delete;
  HookThread& operator=(const HookThread&) = delete;

  // Starts the thread the first time; it then runs for the rest of the process (the
  // library stays loaded while it does). False when it could not start.
  bool Start();
  bool Started() const { return window_ != nullptr; }

  // Installs the keyboard hook afresh (dropping a previous one) and the raw-input watch.
  bool HookKeyboard();
  void UnhookKeyboard();
  // Whether the keyboard hook is in (any thread may ask).
  bool KeyboardHooked() const { return keyboardHooked_.load(std::memory_order_acquire); }
  // Swallows all mouse input while on.
  bool BlockMouse(bool on);
  // Marks each key event that follows a mouse button's press while on.
  bool WatchMouseButtons(bool on);

  // How the hook thread sends its own input: SendInput, unless a test puts in one
  // that falls short. Set before Start.
  using SendInputFunction = UINT(WINAPI*)(UINT count, INPUT* inputs, int size);
  void SetSendInput(SendInputFunction send) { sendInput_ = send; }
  // Input of the library's own that has not come through holds back the keys made up
  // to this long after the library last sent input of its own or last saw some come
  // through; a key made later than that finds it dropped and passes. A test whose
  // stand-in takes input in late sets it longer than that lateness (plus what a
  // loaded machine adds between two keys), so that it sees the order. Any thread may
  // set it, at any time.
  static constexpr DWORD DefaultReleaseWaitMs = 100;
  void SetReleaseWait(DWORD ms) { releaseWaitMs_.store(ms, std::memory_order_relaxed); }

 private:
  enum Request : WPARAM {
    RequestHookKeyboard = 1,
    RequestUnhookKeyboard,
    RequestBlockMouse,
    RequestFreeMouse,
    RequestWatchMouseButtons,
    RequestUnwatchMouseButtons
  };

  bool Ask(Request request);
  bool HandleRequest(Request request);
  bool InstallKeyboardHook();
  void ReleaseKeyboardHook();
  void WatchRawKeyboard(bool on);
  void CheckKeyboardHook();
  // The mouse hook is there while the mouse is blocked or its buttons are watched.
  bool UpdateMouseHook();

  // The keyboard hook's work for one key event: whether the key is swallowed (it
  // may be sent again behind the library's own input).
  bool TakeKey(const KBDLLHOOKSTRUCT& key, std::int32_t message);
  // Qorn's own press of a modifier the user held (TENVORA_OWN_INPUT_HELD_AGAIN):
  // swallowed when the user let go of it meanwhile.
  bool TakeHeldAgain(const KBDLLHOOKSTRUCT& key);
  // The user's modifiers as the key leaves them (see heldModifiers_).
  void NoteKey(const KeyEvent& event, bool up, bool taken);
  // A key-up the program takes and lets go: the neutral key and the release in its
  // place, in the input before any later key. False when the release could not be
  // sent: the key-up itself passes then.
  bool LetGoBehindNeutralKey(const KBDLLHOOKSTRUCT& key);
  // A key that is not taken: whether it is swallowed, to be sent again behind input
  // of the library's own that it must wait for; else it passes as it came.
  bool KeepsItsPlace(const KBDLLHOOKSTRUCT& key);
  // Whether a key must wait behind input of the library's own (see held_).
  bool MustWait(const KBDLLHOOKSTRUCT& key);
  // Swallows a key that must wait and sends it again behind that input; false when
  // it cannot be sent again: it passes then, rather than be lost.
  bool Hold(const KBDLLHOOKSTRUCT& key);
  // Whether a key-down of this key sent again has not come through yet.
  bool PressSentAgainOnItsWay(DWORD vk) const;
  // Whether keys held now wait for the hook call or the sending in progress.
  bool Deferring() const { return hookCalls_ > 1 || sending_ > 0 || !held_.empty(); }
  void Defer(const std::vector<INPUT>& keys);
  // Sends the library's own input; returns how many of the keys went.
  UINT Send(std::vector<INPUT> keys);
  // Sends the keys held while a hook call or a sending was in progress (from the
  // thread's message loop, once that call has handed back).
  void SendHeld();
  // Whether the key is input of the library's own (its own keys, or a key it sent
  // again) coming through the hook.
  bool CameThrough(const KBDLLHOOKSTRUCT& key);

  static DWORD WINAPI ThreadMain(void* self);
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);

  KeyExchange& exchange_;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
  // Requests come one at a time (the library serialises its calls).
  HANDLE requestDone_ = nullptr;
  bool requestResult_ = false;
  // Owned by the hook thread.
  HHOOK keyboardHook_ = nullptr;
  std::atomic<bool> keyboardHooked_{false};
  HHOOK mouseHook_ = nullptr;
  bool mouseBlocked_ = false;
  bool mouseButtonsWatched_ = false;
  bool mouseButtonSinceKey_ = false;  // a button went down since the last key event
  HookWatchdog watchdog_;
  RawKeyWatch rawKeys_;
  bool rawWatching_ = false;
  // Which Alt or Win key-up goes behind the neutral key, decided here with no round
  // trip to the owner thread: a busy program never delays a modifier's release.
  HeldModifiers heldModifiers_;
  std::chrono::milliseconds answerBound_{150};
  SendInputFunction sendInput_ = &::SendInput;

  // The order of the keys. The library sends input of its own: the neutral key and
  // the release of a key-up it lets go (marked TENVORA_LIBRARY_INPUT). Every other key
  // (a keyboard's, another program's, or Qorn's emulated input) that reaches the hook
  // while some of that input has not come through it yet waits behind it: swallowed
  // and sent again as it came, behind it. Under wine the system runs the hooks of
  // other threads' input inside this thread's own calls (a SendInput, a
  // CallNextHookEx that waits for the next hook), before the key of the call in
  // progress is in the system's input; a key held there is sent once that call has
  // handed back.
  struct OnItsWay {
    DWORD vk;  // VK_PACKET for a character
    DWORD scan;
    bool up;
    ULONG_PTR extra;
    DWORD time;  // the one it was sent with
    bool again;  // a key sent again as it came, not the library's own
    bool Is(const KBDLLHOOKSTRUCT& key) const;
  };
  static OnItsWay OnItsWayOf(const INPUT& input);
  // Sent, not come through yet, oldest first; and since when the library last sent
  // input of its own or saw some come through. Keys it sends again behind input on its
  // way do not renew it: input the system drops holds no key longer than
  // releaseWaitMs_ after the library's own, however fast keys come to wait behind it.
  std::deque<OnItsWay> onItsWay_;
  DWORD waitingSince_ = 0;
  std::atomic<DWORD> releaseWaitMs_{DefaultReleaseWaitMs};
  // Keys sent again that the wait gave up on: should they come after all, they are
  // still known, never handed to the callbacks a second time. The newest only.
  std::deque<OnItsWay> givenUp_;
  static constexpr std::size_t MaxGivenUp = 64;
  // The keys the system holds from a key-down that reached it (as it came, or sent
  // again and come through) and whose release is still the user's key-up to pass.
  std::bitset<256> pressPassed_;
  // Held during a hook call or a sending, to be sent once it is done.
  std::vector<INPUT> held_;
  bool sendHeldAsked_ = false;
  // Hook calls in progress on this thread (more than one: nested), and sendings.
  int hookCalls_ = 0;
  int sending_ = 0;
};

}  // namespace qorn::tenvora
