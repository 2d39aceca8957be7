// Character counting and removal on single-byte strings, as the extended controls'
// stored texts (tab-stop lists, accelerators) use them.
#pragma once
#include <string>

namespace Vy {

// How often c occurs in text.
int CountChar(char c, const std::string& text);
// Deletes the first c from text; whether there was one.
bool RemoveFirstChar(std::string& text, char c);

}  // namespace Vy
