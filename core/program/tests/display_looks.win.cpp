// The program and its displays: once made, each display is given the look the
// settings make, again whenever the store says they changed, and what the actions
// are told of the user's choices follows too; the place the user gives the volume
// display goes into the store's records, and the store tells its listeners; the
// user's mute picture, chosen on the volume page, reaches the mute picture.
#include <gtest/gtest.h>

#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "displays/tests/DisplayForms.h"
#include "displays/InfoDisplay.h"
#include "displays/MutePicture.h"
#include "displays/OnScreenDisplays.h"
#include "displays/TextDisplay.h"
#include "displays/VolumeDisplay.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct ProgramDisplayLooks : ::testing::Test {
  qorn::testing::TempDir dir{"displaylooks"};
  std::unique_ptr<TQornProgram> program;
  std::vector<TSettingsPart> told;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    program->Start();
    program->Settings().Listen([this](TSettingsPart part) { told.push_back(part); });
    qorn::testing::MakeDisplayForms();
    program->GiveDisplaysTheirLooks();
  }
  void TearDown() override {
    qorn::testing::FreeDisplayForms();
    DisplayPlacementMode = 0;
    program->TearDown();
    program.reset();
    SetDisplayChoices({});
    SettingsFolder.clear();
    Pump(10ms);
  }
  TSettingsRecords& Records() { return program->Settings().Records(); }
};

TEST_F(ProgramDisplayLooks, DisplaysMadeAfterTheSettingsWereReadAreGivenTheirLooks) {
  qorn::testing::FreeDisplayForms();
  Records().Main.osdtr2 = 90;
  Records().Main.OsdVolWidth = 300;
  qorn::testing::MakeDisplayForms();
  program->GiveDisplaysTheirLooks();
  EXPECT_EQ(OSDtForm->Look().Opacity, 90);
  EXPECT_EQ(OSDvForm->Look().Place.Width, 300);
}

TEST_F(ProgramDisplayLooks, EachDisplayIsGivenItsLookAgainWhenTheStoreSaysTheSettingsChanged) {
  const std::uint8_t before = OSDtForm->Look().Opacity;
  Records().Main.osdtr2 = 90;
  Records().Main.osdtr = 70;
  Records().Main.osdsh = 1500;
  Records().Main.CB_osd_vol_border_style = Displays::vfNone;
  Records().Main.washowosd = 1;
  Records().Main.osdwa = 0;
  EXPECT_EQ(OSDtForm->Look().Opacity, before) << "nothing before the store is told";
  program->Settings().Changed(TSettingsPart::Main);
  EXPECT_EQ(OSDtForm->Look().Opacity, 90);
  EXPECT_EQ(OSDvForm->Look().Opacity, 70);
  EXPECT_EQ(OSDvForm->Look().Frame, Displays::vfNone);
  EXPECT_FALSE(OSDinfo->Look().Framed);
  EXPECT_EQ(OSDinfo->Look().ShowMs, 1500);
  EXPECT_EQ(OSDmForm->Look().ShowMs, 1500);
  EXPECT_TRUE(OnScreenDisplays().Choices().TextInPlaceOfPopup);
  EXPECT_FALSE(OnScreenDisplays().Choices().EventsShown);

  Records().Colors.osd2cl = 0x00FFFF;
  Records().Colors.osdclre = 0x0000FF;
  program->Settings().Changed(TSettingsPart::Colors);
  EXPECT_EQ(OSDtForm->Look().TextColor, 0x00FFFF);
  EXPECT_EQ(OSDvForm->Look().ToColor, 0x0000FF);

  Records().Fonts[0].Font.SetFace("Arial");
  program->Settings().Changed(TSettingsPart::Fonts);
  EXPECT_EQ(OSDtForm->Look().Font.Font.Face(), "Arial");
}

TEST_F(ProgramDisplayLooks, ThePlaceTheUserGivesTheVolumeDisplayGoesIntoTheStore) {
  OSDvForm->BeginPlacement();
  OSDvForm->SetBounds(40, 50, 300, 60);
  Pump(20ms);
  told.clear();
  OSDvForm->EndPlacement();
  EXPECT_NE(std::find(told.begin(), told.end(), TSettingsPart::Main), told.end()) << "the listeners are told";
  const TMainSettings& main = Records().Main;
  EXPECT_EQ(main.OsdVolWidth, OSDvForm->GetClientWidth());
  EXPECT_EQ(main.OsdVolHeight, OSDvForm->GetClientHeight());
  EXPECT_GE(main.OsdVolLeft, 40);
  EXPECT_GE(main.OsdVolTop, 50);
  EXPECT_EQ(OSDvForm->Look().Place.Left, main.OsdVolLeft);
  EXPECT_EQ(OSDvForm->Look().Place.Top, main.OsdVolTop);
}

TEST_F(ProgramDisplayLooks, TheMutePictureTakesTheUsersPictureOnceItIsChosen) {
  TExtSettings& lists = program->ExtSettings();
  SetIniStg(lists, &lists.MainSettingsEx, "UserPictMuteOff", "C:\\pictures\\muted.png");
  EXPECT_EQ(OSDmForm->Look().PictureOff, "C:\\pictures\\muted.png");
  EXPECT_EQ(OSDmForm->Look().PictureOn, "");
}

}  // namespace
