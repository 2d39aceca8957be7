// The library's own thread: it holds the low-level keyboard and mouse hooks, so the
// system calls them there, whatever the program's threads are doing, and checks
// (with the raw keyboard input another thread watches) that the system has not
// removed the keyboard hook, putting it back if it has. It does nothing else, so no
// other work of its stands between a key and its hook call.
#pragma once
#include "vcl/Win.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "tenvora/HookWatchdog.h"
#include "tenvora/KeyExchange.h"
#include "tenvora/KeyRoad.h"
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
  static constexpr DWORD DefaultReleaseWaitMs = KeyRoad::DefaultReleaseWaitMs;
  void SetReleaseWait(DWORD ms) { road_.SetReleaseWait(ms); }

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

  // The road's view of the system, the owner thread and the clock.
  class Outside : public KeyRoad::Outside {
   public:
    explicit Outside(HookThread& thread) : thread_(thread) {}
    std::optional<std::int32_t> Ask(const KeyEvent& event) override;
    void Report(const KeyEvent& event) override;
    std::int32_t TakeMouseMark() override;
    unsigned Send(const std::vector<RoadKey>& keys) override;
    bool AskToSendHeld() override;
    std::uint32_t Now() override;

   private:
    HookThread& thread_;
  };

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
  std::chrono::milliseconds answerBound_{150};
  SendInputFunction sendInput_ = &::SendInput;

  // The order of the keys: what waits, what is held and sent again (see KeyRoad.h).
  Outside outside_{*this};
  KeyRoad road_{outside_};
};

}  // namespace qorn::tenvora
