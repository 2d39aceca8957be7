// An audio-CD binding's drive comes from a profile the user may edit by hand: any
// text gives a letter A-Z whose name reads back to it, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/audiocd/AudioCdCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);
  if (const auto letter = CdDriveLetter(params)) {
    if (*letter < L'A' || *letter > L'Z') std::abort();
    const std::wstring name = CdDriveName(*letter);
    if (CdDriveLetter(std::string(name.begin(), name.end())) != letter) std::abort();
  }
  return 0;
}
