// A language's message with its "%1".."%9" filled in, for the texts the displays
// tell the user (a refused skin, an unreadable mute picture).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The longest message filled in, in characters: far above any real notice with a
// long path in it, while a language file repeating "%2" many times beside a long
// skin name can no longer make one of hundreds of megabytes.
inline constexpr std::size_t MessageTextLimit = 8192;

// Each "%n" once, left to right, so an argument holding "%2" stays as it is; a
// "%n" without an argument is left in the text. A message that would be longer
// than MessageTextLimit is cut there and ends with an ellipsis.
std::wstring FillMessageArguments(const std::wstring& text, const std::vector<std::wstring>& arguments);
