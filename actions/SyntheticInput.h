// The one road for keys and mouse events that Qorn makes up itself: an action
// that presses a key, clicks or moves the cursor sends its events through the
// installed input, the system's own unless a test installs a recording one.
// The system's input marks every event as Qorn's own (TENVORA_OWN_INPUT), so the
// keyboard hook lets it pass instead of running a binding on it again.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

// The keys a keyboard sends with the extended-key prefix: without the flag a
// program reads Del as the keypad's Del and the media keys not at all.
bool IsExtendedVk(std::uint16_t vk);

// One key or mouse event as SendInput takes it.
struct TInputEvent {
  enum class TKind { Key, Mouse };
  TKind Kind = TKind::Key;
  // A key: its virtual-key code, released or pressed, and whether it is one of the
  // extended keys (arrows, the browser and media keys, the right-hand Ctrl/Alt...).
  std::uint16_t Vk = 0;
  bool Up = false;
  bool Extended = false;
  // A mouse event: MOUSEEVENTF_* flags, the motion (relative unless the flags
  // say MOUSEEVENTF_ABSOLUTE) and the data word (wheel delta, XBUTTON1/2).
  std::uint32_t MouseFlags = 0;
  int Dx = 0;
  int Dy = 0;
  std::uint32_t MouseData = 0;
  // A key-down of a modifier the user held, pressed again after keys sent without it:
  // it goes through only while the user still holds that key.
  bool HeldAgain = false;

  static TInputEvent KeyDown(std::uint16_t vk) { return {TKind::Key, vk, false, IsExtendedVk(vk)}; }
  static TInputEvent KeyUp(std::uint16_t vk) { return {TKind::Key, vk, true, IsExtendedVk(vk)}; }
  static TInputEvent Mouse(std::uint32_t flags, int dx = 0, int dy = 0, std::uint32_t data = 0) {
    return {TKind::Mouse, 0, false, false, flags, dx, dy, data};
  }
  friend bool operator==(const TInputEvent&, const TInputEvent&) = default;
};

class ISyntheticInput {
 public:
  virtual ~ISyntheticInput() = default;
  // The events in this order, in one piece: no key of the user comes between them.
  virtual void Send(const std::vector<TInputEvent>& events) = 0;
};

// The installed input (Windows only: SyntheticInput.win.cpp).
ISyntheticInput& SyntheticInput();
// The keys a binding sends reach the program as the binding says, not combined with
// the modifiers the user still holds for the chord that ran it: `held` (their sided
// codes, VK_LSHIFT to VK_RWIN) are let go before the events, Alt and Win behind the
// neutral key so that no menu opens, and pressed again after them (HeldAgain), so
// that the user's next chord under them still works. Events without a key go as
// they are (a click keeps the modifiers held with it).
std::vector<TInputEvent> ApartFromHeldModifiers(const std::vector<TInputEvent>& events,
                                                const std::vector<std::uint16_t>& held);
// The scan code of the key in the system's table (Windows only): every key Qorn sends,
// as input or as a window's key message, carries it, and the system tells the keys of
// two sides by it (right Shift's 0x36).
std::uint16_t ScanCodeOf(std::uint16_t vk);
// Installs an input (nullptr: the system's again); returns the one before.
ISyntheticInput* SetSyntheticInput(ISyntheticInput* input);

// A key pressed and released, as the keyboard sends it: a key-down alone would
// leave the key held for every program that asks.
void PressKey(std::uint16_t vk);
// A chord: each key pressed in the order given, then all released in the reverse
// order (Ctrl, Shift, Del: Del up first, Ctrl last).
std::vector<TInputEvent> ChordEvents(std::initializer_list<std::uint16_t> keys);

// Keeps what was sent, for tests; while it lives it is the installed input.
class TRecordingInput : public ISyntheticInput {
 public:
  TRecordingInput() : before_(SetSyntheticInput(this)) {}
  ~TRecordingInput() override { SetSyntheticInput(before_); }
  TRecordingInput(const TRecordingInput&) = delete;
  TRecordingInput& operator=(const TRecordingInput&) = delete;

  void Send(const std::vector<TInputEvent>& events) override {
    Sent.insert(Sent.end(), events.begin(), events.end());
    ++Calls;
  }
  std::vector<TInputEvent> Sent;
  int Calls = 0;  // how many pieces they came in

 private:
  ISyntheticInput* before_;
};
