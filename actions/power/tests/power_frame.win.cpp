// The power page over a real binding access: showing a binding writes nothing but
// the tagged form of an older plain force flag, once; the timer controls are usable
// as the timer and its kind allow; each control stores what the executor reads.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include "actions/power/PowerCommand.h"
#include "actions/power/PowerFrame.h"
#include "core/keys/BindingAccess.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"

using namespace std::chrono_literals;

namespace {

class PowerFrame : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{61, ""}});
    form = ShowPageForm(L"Power page");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  TFrameOff* Open(const ITexts* texts = nullptr) {
    delete frame;
    frame = CreateFrame<TFrameOff>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    TActionServices services;
    services.Texts = texts;
    frame->Use(services);
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  int Code() const { return editList.Slots[0].ActionCode; }

  TForm* form = nullptr;
  TFrameOff* frame = nullptr;
};

TEST_F(PowerFrame, ShowingABindingWritesNothingAndShowsItsEntries) {
  const char* params =
      "forceoff:1;forceoff|showconf:0;showconf|use_timer:1;use_timer|timer_moment:1;timer_moment|"
      "timer_time:23:15:00;timer_time|timer_again_doact:4;timer_again_doact|osd_big_font:1;osd_big_font|";
  SetBinding(62, params);
  Open();
  EXPECT_EQ(Stored(), params);
  EXPECT_EQ(state.ProfileModified, 0);
  EXPECT_TRUE(frame->FlatRadioButton2->GetChecked());
  EXPECT_TRUE(frame->forc->GetChecked());
  EXPECT_FALSE(frame->showconf->GetChecked());
  EXPECT_TRUE(frame->cb_use_timer->GetChecked());
  EXPECT_TRUE(frame->rb_use_timer_in->GetChecked());
  EXPECT_NEAR(frame->EditTimerTime->GetTime() * SecsPerDay, 23 * 3600 + 900, 0.5);
  EXPECT_TRUE(frame->rb_timer_again_stop->GetChecked());
  EXPECT_TRUE(frame->cb_osd_big_font->GetChecked());
  EXPECT_EQ(frame->L_cur_act->GetCaption(), frame->FlatRadioButton2->GetCaption());

  // An absent time shows the ten minutes the page writes by default.
  SetBinding(66, "");
  Open();
  EXPECT_EQ(Stored(), "");
  EXPECT_NEAR(frame->EditTimerTime->GetTime() * SecsPerDay, 600, 0.5);
}

TEST_F(PowerFrame, AnOlderPlainForceFlagIsTaggedOnce) {
  for (const char* old : {"1", "0"}) {
    SetBinding(61, old);
    Open();
    const std::string tagged = std::string("forceoff:") + old + ";forceoff|";
    EXPECT_EQ(Stored(), tagged);
    EXPECT_EQ(frame->forc->GetChecked(), old[0] == '1');
    state.ProfileModified = 0;
    Open();
    EXPECT_EQ(Stored(), tagged);
    EXPECT_EQ(state.ProfileModified, 0) << "the second showing writes nothing";
  }
}

TEST_F(PowerFrame, TheTimerControlsAreUsableAsTheTimerAllows) {
  const struct {
    const char* params;
    bool timer, plus;
  } cases[] = {
      {"", false, false},
      {"use_timer:1;use_timer|timer_moment:0;timer_moment|", true, true},
      {"use_timer:1;use_timer|timer_moment:1;timer_moment|", true, false},
      {"use_timer:0;use_timer|timer_moment:0;timer_moment|", false, false},
  };
  for (const auto& c : cases) {
    SetBinding(61, c.params);
    Open();
    for (TControl* control : std::initializer_list<TControl*>{
             frame->rb_use_timer_after, frame->rb_use_timer_in, frame->EditTimerTime, frame->L_use_timer_again,
             frame->rb_timer_again_reset, frame->rb_timer_again_doact, frame->rb_timer_again_stop,
             frame->cb_osd_big_font})
      EXPECT_EQ(control->GetEnabled(), c.timer) << c.params;
    EXPECT_EQ(frame->rb_timer_again_plus->GetEnabled(), c.plus) << c.params;
  }
  // The screen saver and the shell's dialog run at once: no timer.
  SetBinding(61, "use_timer:1;use_timer|");
  Open();
  frame->FlatRadioButton7->SetChecked(true);
  EXPECT_EQ(Code(), 67);
  EXPECT_FALSE(frame->cb_use_timer->GetChecked());
  EXPECT_FALSE(frame->cb_use_timer->GetEnabled());
  EXPECT_FALSE(frame->EditTimerTime->GetEnabled());
  EXPECT_FALSE(ReadPowerParams(Stored(), {}).UseTimer);
}

TEST_F(PowerFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(21, "00000002");  // a volume key made a power key
  Open();
  frame->FlatRadioButton2->SetChecked(true);
  EXPECT_EQ(Code(), 62);
  EXPECT_EQ(Stored(), "forceoff:0;forceoff|showconf:0;showconf|") << "the volume parameters are gone";
  frame->forc->SetChecked(true);
  frame->showconf->SetChecked(true);
  frame->cb_use_timer->SetChecked(true);
  frame->rb_use_timer_in->SetChecked(true);
  frame->EditTimerTime->SetTime((22 * 3600 + 30 * 60) / SecsPerDay);
  frame->rb_timer_again_doact->SetChecked(true);
  frame->cb_osd_big_font->SetChecked(true);
  TPowerParams expected;
  expected.Force = expected.Confirm = expected.UseTimer = expected.BigFont = true;
  expected.Moment = TTimerMoment::At;
  expected.TimeSeconds = 22 * 3600 + 30 * 60;
  expected.TimeText = "22:30:00";
  expected.Again = TTimerAgain::ActNow;
  EXPECT_EQ(ReadPowerParams(Stored(), {}), expected) << Stored();
  EXPECT_FALSE(frame->rb_timer_again_plus->GetEnabled());
  frame->rb_use_timer_after->SetChecked(true);
  EXPECT_TRUE(frame->rb_timer_again_plus->GetEnabled());
  frame->forc->SetChecked(false);
  EXPECT_EQ(ReadPowerParams(Stored(), {}).Moment, TTimerMoment::After);
  EXPECT_FALSE(ReadPowerParams(Stored(), {}).Force);

  // The monitor has no force; its question stays.
  frame->FlatRadioButton6->SetChecked(true);
  EXPECT_EQ(Code(), 66);
  EXPECT_TRUE(ReadPowerParams(Stored(), {}).Confirm);
}

// "In" is chosen unless the binding says "at": the page shows what the key does,
// and ticking the timer on a fresh binding counts down the time shown.
TEST_F(PowerFrame, TheTimerCountsInTheTimeShownUnlessAtIsChosen) {
  const struct {
    const char* params;
    bool at;
  } cases[] = {
      {"", false},
      {"use_timer:1;use_timer|timer_moment:1;timer_moment|", true},
      {"use_timer:1;use_timer|", false},
      {"use_timer:1;use_timer|timer_moment:0;timer_moment|", false},
  };
  // One page shows each binding in turn, as the key list does.
  SetBinding(61, cases[0].params);
  Open();
  for (const auto& c : cases) {
    SetBinding(61, c.params);
    frame->check();
    EXPECT_EQ(frame->rb_use_timer_in->GetChecked(), c.at) << c.params;
    EXPECT_EQ(frame->rb_use_timer_after->GetChecked(), !c.at) << c.params;
    EXPECT_EQ(ReadPowerParams(Stored(), {}).Moment, c.at ? TTimerMoment::At : TTimerMoment::After) << c.params;
  }
  SetBinding(61, "");
  Open();
  frame->cb_use_timer->SetChecked(true);
  const TPowerParams stored = ReadPowerParams(Stored(), {});
  EXPECT_TRUE(stored.UseTimer);
  EXPECT_EQ(stored.Moment, TTimerMoment::After) << "the default ten minutes would be ten past midnight: " << Stored();
  EXPECT_EQ(stored.TimeSeconds, 600);
}

TEST_F(PowerFrame, ScreenshotsOfBothPages) {
  SetBinding(61,
             "forceoff:0;forceoff|showconf:1;showconf|use_timer:1;use_timer|timer_moment:0;timer_moment|"
             "timer_time:00:10:00;timer_time|timer_again_doact:1;timer_again_doact|");
  TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(lang.SetLanguage(L"English"));
  Open(&lang);
  TranslateComponents(lang, *frame);
  Pump(50ms);
  EXPECT_EQ(frame->FlatRadioButton1->GetCaption(), L"Power off");
  EXPECT_EQ(frame->L_cur_act->GetCaption(), L"Power off") << "shown before the page was translated";
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "power_frame.png"));
  frame->VyPageControl1->SetActivePage(frame->TabSheet2);
  Pump(50ms);
  EXPECT_TRUE(
      qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "power_frame_timer.png"));

  // A fresh timer in Russian: "in" chosen, ten minutes.
  SetBinding(64, "use_timer:1;use_timer|");
  ASSERT_TRUE(lang.SetLanguage(L"Russian"));
  Open(&lang);
  TranslateComponents(lang, *frame);
  frame->VyPageControl1->SetActivePage(frame->TabSheet2);
  Pump(50ms);
  EXPECT_TRUE(frame->rb_use_timer_after->GetChecked());
  EXPECT_TRUE(
      qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "power_frame_timer_ru.png"));
}

}  // namespace
