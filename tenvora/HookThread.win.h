// The library's own thread: it holds the low-level keyboard and mouse hooks, so the
// system calls them there, whatever the program's threads are doing, and checks
// (with the raw keyboard input another thread watches) that the system has not
// removed the keyboard hook, putting it back if it has. It does nothing else, so no
// other work of its stands between a key and its hook call.
#pragma once
#include "vcl/Win.h"

#include <atomic>
#include <chrono>
#include <optional>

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
  // Swallows all mouse input while on.
  bool BlockMouse(bool on);
  // Marks each key event that follows a mouse button's press while on.
  bool WatchMouseButtons(bool on);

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

  // Swallowed key-up of `key` that the program takes and lets go: sends the neutral
  // key and the release now, from inside the hook call, so they are in the input
  // before any later key.
  void LetGoBehindNeutralKey(const KBDLLHOOKSTRUCT& key);
  // Whether a real key must wait behind a release still on its way.
  bool ReleaseOnItsWay();
  void ResendAfterRelease(const KBDLLHOOKSTRUCT& key);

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
  HHOOK mouseHook_ = nullptr;
  bool mouseBlocked_ = false;
  bool mouseButtonsWatched_ = false;
  bool mouseButtonSinceKey_ = false;  // a button went down since the last key event
  HookWatchdog watchdog_;
  RawKeyWatch rawKeys_;
  bool rawWatching_ = false;
  std::chrono::milliseconds answerBound_{150};
  // A release sent by LetGoBehindNeutralKey that has not come through the hook yet
  // (the system may take it in after the hook hands back): its key, and since when.
  std::optional<DWORD> releaseOnItsWay_;
  DWORD releaseSentAt_ = 0;
};

}  // namespace qorn::tenvora
