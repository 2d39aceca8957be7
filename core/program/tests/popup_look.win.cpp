// The popup's look comes from the program: given when the popup is made, and again
// whenever the settings store says a record the popup shows something of changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "displays/Popup.h"
#include "testing/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/ScopeGuards.h"

namespace {

struct TPartCase {
  const char* what;
  TSettingsPart part;
  std::function<void(TSettingsRecords&)> change;
  std::function<bool(const Displays::TPopupLook&)> seen;
};

TEST(ProgramPopupLook, ThePopupTakesItsLookWhenMadeAndAgainOnEachChangeOfWhatItShows) {
  qorn::testing::TempDir dir{"popuplook"};
  SettingsFolder = FolderText(dir.path());
  TQornProgram program;
  program.Start();
  TOnExit stop([&] {
    delete PopupForm;
    PopupForm = nullptr;
    program.TearDown();
    SettingsFolder.clear();
  });
  TSettingsRecords& records = program.Settings().Records();

  // A change before the popup is made reaches nobody, and harms nothing.
  records.Popup.popupopauqe = 120;
  program.Settings().Changed(TSettingsPart::Popup);
  PopupForm = CreateForm<TPopupForm>(Application);
  EXPECT_NE(PopupForm->Look().Opacity, 120) << "a popup given no look yet";
  program.GiveDisplaysTheirLooks();
  EXPECT_EQ(PopupForm->Look().Opacity, 120);

  const TPartCase cases[] = {
      {"the text display stands in", TSettingsPart::Main, [](TSettingsRecords& r) { r.Main.washowosd = 1; },
       [](const Displays::TPopupLook& look) { return look.EventsAsText; }},
      {"the hold time", TSettingsPart::Popup, [](TSettingsRecords& r) { r.Popup.popupdelay = 20; },
       [](const Displays::TPopupLook& look) { return look.HoldMs == 2000; }},
      {"the skin's name", TSettingsPart::Strings, [](TSettingsRecords& r) { r.Strings.PopupSkinName = "Paper"; },
       [](const Displays::TPopupLook& look) { return look.SkinName == "Paper"; }},
      {"the caption's colour", TSettingsPart::Colors,
       [](TSettingsRecords& r) { r.Colors.popupcolorcaption = 0x000000FF; },
       [](const Displays::TPopupLook& look) { return look.CaptionColor == 0x000000FF; }},
      {"the caption's font", TSettingsPart::Fonts,
       [](TSettingsRecords& r) {
         r.Fonts[1].Present = true;
         r.Fonts[1].Font.SetFace("Arial");
       },
       [](const Displays::TPopupLook& look) { return look.CaptionFont.Font.Face() == "Arial"; }},
      {"the settings read again", TSettingsPart::All, [](TSettingsRecords& r) { r.Popup.PopupPosition = 3; },
       [](const Displays::TPopupLook& look) { return look.Position == 3; }},
  };
  for (const TPartCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(records);
    ASSERT_FALSE(c.seen(PopupForm->Look())) << "the popup saw the records before it was told";
    program.Settings().Changed(c.part);
    EXPECT_TRUE(c.seen(PopupForm->Look()));
  }
}

}  // namespace
