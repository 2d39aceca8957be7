// The notices an action shows in the text display and the popup, recorded in the
// place of the program's displays ("2 text" for the text display's notice kind,
// "popup text" for the popup's body).
#pragma once
#include "displays/OnScreenDisplays.h"

#include <string>
#include <vector>

namespace qorn::testing {

struct TRecordingNotices final : IOnScreenDisplays {
  std::vector<std::wstring> texts;
  std::vector<std::wstring> captions;  // the popups' captions
  void ShowText(std::uint8_t kind, const std::wstring& text, int) override {
    texts.push_back(std::to_wstring(kind) + L" " + text);
  }
  void ShowVolume(int) override {}
  void ShowMute(std::uint8_t) override {}
  void ShowInfo(const std::wstring&, const std::wstring&, bool, const std::wstring&, std::uint8_t, std::int32_t) override {}
  void CloseInfo() override {}
  void ShowPopup(const std::wstring& caption, const std::wstring&, const std::wstring&, const std::wstring& text,
                 std::uint8_t, std::uint8_t) override {
    captions.push_back(caption);
    texts.push_back(L"popup " + text);
  }
  void ShowPopupTrack(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                      std::uint8_t) override {}
  void ShowPopupVolume(std::uint8_t, std::int32_t) override {}
};

}  // namespace qorn::testing
