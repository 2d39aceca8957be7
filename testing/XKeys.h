// Keys typed through the X server, as a keyboard's keys arrive: xdotool (installed by
// scripts/setup.sh) fakes them on the test's display with XTest, wine's keyboard driver
// reads them as key events of the window that holds the X keyboard focus, and every
// low-level hook sees them as a keyboard's keys, not marked injected.
//
// SendInput hands its keys to the thread wine counts as in front, wherever the X
// focus is: a test of where the keyboard goes (the focus handed back when a window
// closes, typing into another program, a modifier the system keeps held) types here.
// docs/developing.md says when SendInput will do.
//
// Keys are named as X names them (keysyms of the display's US keyboard): "a", "F5",
// "Return", "Escape", "Shift_L", "Control_R", "Alt_L", "Super_L", "semicolon"; a chord
// joins them with '+' ("ctrl+k", "shift+F5"). A right-hand modifier named by its symbol
// (Shift_R, Control_R, Alt_R, Super_R) comes with its left-hand one pressed too; alone,
// it is named by its key code on that keyboard ("62", "105", "108", "134"). Keys the
// keyboard lacks (F13 and up, whose places carry other symbols) make xdotool change
// the keyboard map: use none.
// Each call returns once the X server has the events; a test then waits for them to
// arrive where it expects (WaitFor), never for a time.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Win.h"

namespace qorn::testing {

// Why keys cannot be typed through X here (not under wine, no xdotool, no display);
// empty when they can. A test that needs them fails with this, never skips.
std::string XKeysUnavailable();

// Runs xdotool with these arguments (several of its commands may follow each other)
// and waits until it ends; whether it ended well. What failed is in XKeysError().
bool XDoTool(const std::vector<std::string>& arguments);
// What the last call that failed said went wrong.
std::string XKeysError();

// Each key (or chord) pressed and let go in turn.
bool XPressKeys(const std::vector<std::string>& keys);
inline bool XPressKey(const std::string& key) { return XPressKeys({key}); }
// One key down, or up, alone: a modifier held while other keys come.
bool XKeyDown(const std::string& key);
bool XKeyUp(const std::string& key);
// Text as a hand types it on the US keyboard: Shift pressed for capitals and signs.
bool XTypeText(std::string_view text);
// The left button pressed and let go at a point of the screen.
bool XClickAt(int x, int y);

// The name of the X window that holds the keyboard focus, as X knows it (wine names a
// top-level window after its caption): where a key typed now goes. Empty when unknown.
std::string XKeyboardFocusName();
// Whether the X keyboard focus is on the top-level window of `window`. Wine moves it
// there a moment after the window came in front (or not at all): a test that activated
// a window waits for this before it types.
bool HasXKeyboardFocus(HWND window);
bool WaitForXKeyboardFocus(HWND window);
// Puts the X keyboard focus on the top-level window of `window` itself, as a click on
// it would with a window manager, and waits until X reports it there: for a test whose
// window must get the keys it types, not for one that checks where wine left the focus.
bool PutXKeyboardFocusOn(HWND window);

// The X keyboard focus on the top-level window of `window`, and X's word of it taken
// in by the window's thread, before a test sends keys there with SendInput. Wine takes
// in X's word that the focus came only when that thread next looks at its messages,
// and then makes the keys it shows held match the X keyboard's: a key sent with
// SendInput meanwhile, which the X keyboard never held, is let go with no key event
// (a Ctrl sent just after the test's window came in front was shown held by no one).
// X tells the window before it answers the question of where the focus is; after
// that, this thread looks at its messages once, another thread is sent two messages
// (it may answer the first before it looks at X's news, not the second).
bool TakeInXKeyboardFocus(HWND window);

// Has this thread take in a message posted now, as the thread that handles a key or a
// click of the user does before it opens a window. Wine dates the X keyboard focus a
// thread claims (a window of it activated, a control focused) by the last message it
// took in, and the X server refuses a claim older than the last change: a window the
// test opened straight after it put the X focus elsewhere (which X dates now) would
// not get it, as no window opened by the user ever fails to.
void TakeInAMessageNow();

}  // namespace qorn::testing
