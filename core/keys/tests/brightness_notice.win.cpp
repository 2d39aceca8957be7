// The notice of a brightness key as the popup shows it, with the notices of pressed
// keys on, in English and in Russian: under the binding's name its body says what
// the key does (the group and the command, as for the other families), never
// nothing (the body was empty: the brightness changes after the key's answer, on
// the executor's thread, which words no notice).
// desktop-input: it photographs the popup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/keys/ActionDispatch.h"
#include "core/keys/tests/EngineFakes.h"
#include "core/language/Language.h"
#include "displays/Popup.h"
#include "model/Settings.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

using namespace std::chrono_literals;

namespace {

// The language files, as the program hands them to the key road.
struct TLanguageTexts : ILanguage {
  TLanguage& language;
  explicit TLanguageTexts(TLanguage& l) : language(l) {}
  std::wstring GetLngString(const std::string& key, const std::wstring& defaultText) override {
    return language.GetLngString(key, defaultText);
  }
};

// The notices go to the program's popup.
struct TPopupNotices : INoticeDisplays {
  TPopupForm& popup;
  explicit TPopupNotices(TPopupForm& p) : popup(p) {}
  void ShowText(int, const std::wstring&) override { ADD_FAILURE() << "the notices go to the popup"; }
  void ShowPopup(const std::wstring& caption, const std::wstring& second, const std::wstring& third,
                 const std::wstring& text, int, int, int) override {
    popup.showing(caption, second, third, text, 0, 0, 0);
  }
  void IndicateInTrayIcon(const std::string&, int) override {}
};

}  // namespace

TEST(BrightnessNotice, ThePopupSaysWhatTheKeyDoesInBothLanguages) {
  Displays::TPopupLook look;
  look.Fade = false;
  look.SlideIn = false;
  look.Opacity = 255;
  TFontSlots fonts;
  CreateDefaultFonts(fonts);
  look.CaptionFont = fonts[1];
  look.TextFont = fonts[2];
  std::unique_ptr<TPopupForm> popup(CreateForm<TPopupForm>(Application));
  popup->SetLook(look);

  fakes::World<> world;
  world.options.value.osdkeyspressed = true;
  world.options.value.washowpopup = true;
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  TLanguageTexts texts(language);
  TPopupNotices notices(*popup);
  TActionDispatcher dispatcher(
      world.executors, texts, notices, world.options, [] { return false; }, fakes::widen);

  const struct {
    const wchar_t* language;
    int code;
    const wchar_t* body;
  } cases[] = {
      {L"English", 181, L"Display brightness Brightness up"},
      {L"English", 182, L"Display brightness Brightness down"},
      {L"English", 183, L"Display brightness Set brightness"},
      {L"Russian", 181, L"Яркость монитора Увеличить яркость"},
      {L"Russian", 182, L"Яркость монитора Уменьшить яркость"},
      {L"Russian", 183, L"Яркость монитора Установить яркость"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(language.SetLanguage(c.language));
    TKeyRecord binding;
    binding.Name = "Brighter";
    binding.ActionCode = static_cast<TActionCode>(c.code);
    binding.Params = "change_delta_val:10;change_delta_val|";
    dispatcher.act(binding);
    ASSERT_TRUE(popup->WindowHandle() && IsWindowVisible(popup->WindowHandle()));
    EXPECT_EQ(popup->popuptext3->GetJoinedHTMLText(), c.body) << StringToAnsi(popup->popuptext3->GetJoinedHTMLText());
    if (c.code == 181) {
      Pump(50ms);
      EXPECT_TRUE(qorn::testing::SaveWindowShot(
          popup->WindowHandle(),
          qorn::testing::ScreenshotDir() / ("brightness_popup_" + StringToAnsi(c.language) + ".png")));
    }
  }
  popup.reset();
  Pump(10ms);
}
