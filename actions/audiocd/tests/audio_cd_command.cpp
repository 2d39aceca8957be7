// The drive of an audio-CD binding.
#include <gtest/gtest.h>

#include "actions/audiocd/AudioCdCommand.h"

namespace {

TEST(AudioCdCommand, DriveLetterOfTheParameters) {
  const std::pair<const char*, std::optional<wchar_t>> cases[]{
      {"E:", L'E'}, {"e:", L'E'}, {"D", L'D'}, {"F:\\", L'F'},  {"", std::nullopt},
      {":", std::nullopt}, {"1:", std::nullopt}, {"E:x", std::nullopt}, {"EF:", std::nullopt}, {"\xC0:", std::nullopt},
  };
  for (const auto& [params, letter] : cases) EXPECT_EQ(CdDriveLetter(params), letter) << params;
  EXPECT_EQ(CdDriveName(L'E'), L"E:");
}

}  // namespace
