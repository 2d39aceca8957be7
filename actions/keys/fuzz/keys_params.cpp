// Keys parameters come from profiles the user may edit by hand: any text reads
// without a fault, and what the page writes of a reading reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/keys/KeysCommand.h"

namespace {
std::uint32_t Scan(std::uint8_t vk) { return vk; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);
  const TWindowKey key = ReadWindowKey(params);
  WindowKeyMessages(key.Chord, Scan);
  // A field holding "##" or a lone "-" cannot be written back as itself.
  const auto writable = [](const std::string& s) { return s.find("##") == std::string::npos && s != "-" && (s.empty() || s.back() != '#'); };
  if (writable(key.Chord.Key) && writable(key.Title) && writable(key.Class) && ReadWindowKey(WriteWindowKey(key)) != key)
    std::abort();
  const TKeyChord chord = ReadKeyChord(params);
  if (ChordInput(chord).size() % 2 != 0) std::abort();  // every key pressed is released
  ReadLayoutHandle(params);
  ReadLocaleId(params);
  return 0;
}
