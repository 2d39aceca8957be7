// Any bytes as the update service's reply: a reply that offers files offers only
// plain, distinct names with a 64-digit digest, never the saved reply's own name.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/mainwindow/UpdateReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TUpdateReply reply = ParseUpdateReply(text);
  if (reply.Kind != TUpdateReplyKind::NewVersion && !reply.Files.empty()) __builtin_trap();
  for (std::size_t i = 0; i < reply.Files.size(); ++i) {
    const TUpdateFile& file = reply.Files[i];
    if (!IsPlainFileName(file.Name) || file.Sha256.size() != 64) __builtin_trap();
    std::string lower = file.Name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == UpdateReplyFileName) __builtin_trap();
    for (std::size_t j = 0; j < i; ++j)
      if (reply.Files[j].Name.size() == file.Name.size() &&
          std::equal(file.Name.begin(), file.Name.end(), reply.Files[j].Name.begin(),
                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
        __builtin_trap();
  }
  UpdateAddressFromFile(text);
  return 0;
}
