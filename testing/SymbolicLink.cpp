#include "testing/SymbolicLink.h"

#ifndef _WIN32
#include <system_error>

namespace qorn::testing {

bool MakeSymbolicLink(const std::filesystem::path& to, const std::filesystem::path& link) {
  std::error_code ec;
  std::filesystem::create_symlink(to, link, ec);
  return !ec;
}

void RemoveLinkName(const std::filesystem::path& link) {
  std::error_code ec;
  std::filesystem::remove(link, ec);
}

}  // namespace qorn::testing
#endif
