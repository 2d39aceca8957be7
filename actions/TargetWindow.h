// The window a windows or keys binding acts on: the one in front, or one named by
// class and title, where the title may be a mask (* and ?, letters in any case).
#pragma once
#include "vcl/Win.h"

#include <string>
#include <string_view>

// Both empty: the window in front. Named and not found: nullptr, and the action
// does nothing (it never falls back to acting on no window).
HWND FindTargetWindow(const std::wstring& className, const std::wstring& title);

// The same from the ANSI texts a binding stores.
HWND FindTargetWindow(std::string_view className, std::string_view title);

// A window's class name, as the picker and the taskbar test read it.
std::wstring WindowClassName(HWND wnd);
std::wstring WindowTitle(HWND wnd);

// Whether the window's thread takes messages within the limit: the calls that send
// a message to another program and wait (EnableWindow, a style change) are made
// only then, so a hung program cannot hold our thread, and with it the keyboard.
inline constexpr unsigned HungWindowLimitMs = 250;
bool WindowResponds(HWND wnd, unsigned limitMs = HungWindowLimitMs);

// The window a key is sent to (code 122): by class and title, failing that by the
// title alone, failing that by the class alone; an empty one takes no part, and
// with both empty there is no window.
HWND FindKeyTargetWindow(const std::wstring& className, const std::wstring& title);
