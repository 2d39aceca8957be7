#include "displays/OnScreenDisplays.h"

#include "displays/InfoDisplay.h"
#include "displays/MutePicture.h"
#include "displays/Popup.h"
#include "displays/TextDisplay.h"
#include "displays/VolumeDisplay.h"

namespace {

class TProgramDisplays final : public IOnScreenDisplays {
 public:
  Displays::TDisplayChoices choices;

  Displays::TDisplayChoices Choices() const override { return choices; }
  void ShowText(std::uint8_t kind, const std::wstring& text, int barPercent) override {
    if (!OSDtForm) return;
    if (kind == tkWithBar) OSDtForm->waosd->SetPercent(barPercent);
    OSDtForm->showing(kind, text);
  }
  void ShowVolume(int percent) override {
    if (OSDvForm) OSDvForm->ShowLevel(percent);
  }
  void ShowMute(std::uint8_t state) override {
    if (OSDmForm) OSDmForm->showw(state);
  }
  void ShowInfo(const std::wstring& text, const std::wstring& bigText, bool bigFont, const std::wstring& pictName,
                std::uint8_t flag, std::int32_t timeMs) override {
    if (OSDinfo) OSDinfo->showinfoosd(text, bigText, bigFont, pictName, flag, timeMs);
  }
  void CloseInfo() override {
    if (OSDinfo) OSDinfo->closeosd();
  }
  void ShowPopup(const std::wstring& caption, const std::wstring& pos, const std::wstring& time,
                 const std::wstring& text, std::uint8_t kind, std::uint8_t percent) override {
    if (PopupForm) PopupForm->showing(caption, pos, time, text, 0, kind, percent);
  }
  void ShowPopupTrack(const std::wstring& caption, const std::wstring& pos, const std::wstring& time,
                      const std::wstring& text, std::uint8_t percent) override {
    if (PopupForm) PopupForm->showingff(caption, pos, time, text, 0, 0, percent);
  }
  void ShowPopupVolume(std::uint8_t kind, std::int32_t percent) override {
    if (PopupForm) PopupForm->showingvol(kind, percent);
  }
};

TProgramDisplays programDisplays;
IOnScreenDisplays* installed = nullptr;

}  // namespace

void SetDisplayChoices(const Displays::TDisplayChoices& choices) { programDisplays.choices = choices; }
IOnScreenDisplays& OnScreenDisplays() { return installed ? *installed : programDisplays; }
void SetOnScreenDisplays(IOnScreenDisplays* displays) { installed = displays; }
