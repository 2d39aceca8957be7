// A stand-in for the program's displays that shows nothing: a test's recorder
// overrides only the calls it records (SetOnScreenDisplays installs it).
#pragma once
#include <cstdint>
#include <string>

#include "displays/OnScreenDisplays.h"

struct TQuietDisplays : IOnScreenDisplays {
  void ShowText(std::uint8_t, const std::wstring&, int) override {}
  void ShowVolume(int) override {}
  void ShowMute(std::uint8_t) override {}
  void ShowInfo(const std::wstring&, const std::wstring&, bool, const std::wstring&, std::uint8_t,
                std::int32_t) override {}
  void CloseInfo() override {}
  void ShowPopup(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&, std::uint8_t,
                 std::uint8_t) override {}
  void ShowPopupTrack(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                      std::uint8_t) override {}
  void ShowPopupVolume(std::uint8_t, std::int32_t) override {}
};
