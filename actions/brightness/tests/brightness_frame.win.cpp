// The display brightness page over the real binding access: what it shows of each
// brightness binding without writing back, what each control stores, and what the
// executor reads of it; screenshots in English and Russian.
// ctest-lock: desktop_input
#include "actions/brightness/BrightnessCommand.h"
#include "actions/brightness/BrightnessFrame.h"
#include "actions/tests/ActionFrameTest.h"

namespace {

using BrightnessFrame = TActionFrameTest<TFrameDisp>;

TEST_F(BrightnessFrame, ShowsEachBindingWithoutWritingBack) {
  const struct {
    std::uint8_t code;
    const char* params;
    int position, max;
  } cases[] = {
      {181, "change_delta_val:5;change_delta_val|", 5, 10},
      {182, "", 10, 10},
      {183, "change_delta_val:80;change_delta_val|", 80, 100},
      {183, "change_delta_val:x;change_delta_val|", 10, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    SetBinding(c.code, c.params);
    Open();
    Flat::TFlatRadioButton* radios[] = {frame->Act_Disp_1, frame->Act_Disp_2, frame->Act_Disp_3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[i]->GetChecked(), c.code == 181 + i);
    EXPECT_EQ(frame->stepch->GetPosition(), c.position);
    EXPECT_EQ(frame->stepch->GetMax(), c.max);
    EXPECT_EQ(frame->L_Disp_3->GetCaption(), std::to_wstring(c.position));
    EXPECT_EQ(frame->L_Disp_2->GetVisible(), c.code == 183);
    EXPECT_EQ(frame->L_Disp_1->GetVisible(), c.code != 183);
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(state.ProfileModified, 0);
  }
  SetBinding(51, "x");
  Open();
  EXPECT_FALSE(frame->Act_Disp_1->GetChecked() || frame->Act_Disp_2->GetChecked() || frame->Act_Disp_3->GetChecked());
  EXPECT_EQ(Stored(), "x");
}

TEST_F(BrightnessFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(181, "change_delta_val:4;change_delta_val|");
  Open();
  PressKey(frame->stepch, VK_RIGHT);
  EXPECT_EQ(ReadBrightnessAmount(Stored()), 5);
  EXPECT_EQ(frame->L_Disp_3->GetCaption(), L"5");
  ClickControl(frame->Act_Disp_3);
  EXPECT_EQ(StoredCode(), 183);
  EXPECT_EQ(frame->stepch->GetMax(), 100);
  EXPECT_TRUE(frame->L_Disp_2->GetVisible());
  frame->stepch->SetPosition(70);
  EXPECT_EQ(ReadBrightnessAmount(Stored()), 70);
  ClickControl(frame->Act_Disp_2);
  EXPECT_EQ(StoredCode(), 182);
  EXPECT_EQ(frame->stepch->GetMax(), 10);
  EXPECT_EQ(ReadBrightnessAmount(Stored()), frame->stepch->GetPosition());
  EXPECT_LE(frame->stepch->GetPosition(), 10);
}

TEST_F(BrightnessFrame, Screenshots) {
  SetBinding(181, "change_delta_val:3;change_delta_val|");
  Open();
  Shoot(L"English", L"Str.Ext_Tabl_181", L"brightness_frame_English.png");
  SetBinding(183, "change_delta_val:60;change_delta_val|");
  Open();
  Shoot(L"Russian", L"Str.Ext_Tabl_183", L"brightness_frame_Russian.png");
}

}  // namespace
