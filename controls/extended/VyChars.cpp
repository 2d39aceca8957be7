#include "controls/extended/VyChars.h"

#include <algorithm>

namespace Vy {

int CountChar(char c, const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

bool RemoveFirstChar(std::string& text, char c) {
  const std::size_t at = text.find(c);
  if (at == std::string::npos) return false;
  text.erase(at, 1);
  return true;
}

}  // namespace Vy
