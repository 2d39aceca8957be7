// A language's message with its "%1".."%9" filled in, for the texts the displays
// tell the user (a refused skin, an unreadable mute picture).
#pragma once
#include <string>
#include <vector>

// Each "%n" once, left to right, so an argument holding "%2" stays as it is; a
// "%n" without an argument is left in the text.
std::wstring FillMessageArguments(const std::wstring& text, const std::vector<std::wstring>& arguments);
