#include "actions/power/PowerFrame.h"

#include <cmath>

#include "actions/power/PowerCommand.h"
#include "model/ActionParams.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"

namespace Actions {

namespace {

constexpr std::uint8_t PowerBase = 60;
bool IsPowerCode(std::uint8_t code) { return code >= 61 && code <= 68; }
constexpr int DefaultTimerSeconds = 600;  // "00:10"

}  // namespace

void TPowerFrame::Publish(TPublisher<TPowerFrame>& p) {
  p.Field(L"VyPageControl1", &TPowerFrame::VyPageControl1);
  p.Field(L"TabSheet1", &TPowerFrame::TabSheet1);
  p.Field(L"TabSheet2", &TPowerFrame::TabSheet2);
  p.Field(L"FlatRadioButton1", &TPowerFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TPowerFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TPowerFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TPowerFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TPowerFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TPowerFrame::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TPowerFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TPowerFrame::FlatRadioButton8);
  p.Field(L"forc", &TPowerFrame::forc);
  p.Field(L"showconf", &TPowerFrame::showconf);
  p.Field(L"L_cur_act", &TPowerFrame::L_cur_act);
  p.Field(L"cb_use_timer", &TPowerFrame::cb_use_timer);
  p.Field(L"rb_use_timer_after", &TPowerFrame::rb_use_timer_after);
  p.Field(L"rb_use_timer_in", &TPowerFrame::rb_use_timer_in);
  p.Field(L"EditTimerTime", &TPowerFrame::EditTimerTime);
  p.Field(L"L_use_timer_again", &TPowerFrame::L_use_timer_again);
  p.Field(L"rb_timer_again_plus", &TPowerFrame::rb_timer_again_plus);
  p.Field(L"rb_timer_again_reset", &TPowerFrame::rb_timer_again_reset);
  p.Field(L"rb_timer_again_doact", &TPowerFrame::rb_timer_again_doact);
  p.Field(L"rb_timer_again_stop", &TPowerFrame::rb_timer_again_stop);
  p.Field(L"cb_osd_big_font", &TPowerFrame::cb_osd_big_font);
  p.Handler(L"forcClick", &TPowerFrame::forcClick);
  p.Handler(L"showconfClick", &TPowerFrame::showconfClick);
  p.Handler(L"set_timer_param", &TPowerFrame::set_timer_param);
  p.Handler(L"EditTimerTimeChange", &TPowerFrame::EditTimerTimeChange);
}

Flat::TFlatRadioButton* TPowerFrame::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4,
                                            FlatRadioButton5, FlatRadioButton6, FlatRadioButton7, FlatRadioButton8};
  return subCode >= 1 && subCode <= 8 ? radios[subCode - 1] : nullptr;
}

std::wstring TPowerFrame::actionCaption(int subCode) const {
  // The page is translated after it shows its binding: the radio's caption may
  // still be the form's own.
  const std::wstring own = radio(subCode)->GetCaption();
  return texts_ ? texts_->GetLngString(L"FrameOff.FlatRadioButton" + std::to_wstring(subCode), own) : own;
}

void TPowerFrame::write(const char* name, const std::string& value) {
  // A value that would not fit leaves the string as it was.
  if (const auto params = SetParamOnAct(Bindings().Params(), name, value)) Bindings().SetParams(*params);
}

void TPowerFrame::ApplyEnableRule() {
  const bool timer = cb_use_timer->GetChecked();
  for (TControl* c : std::initializer_list<TControl*>{rb_use_timer_after, rb_use_timer_in, EditTimerTime,
                                                      L_use_timer_again, rb_timer_again_reset, rb_timer_again_doact,
                                                      rb_timer_again_stop, cb_osd_big_font})
    c->SetEnabled(timer);
  rb_timer_again_plus->SetEnabled(timer && rb_use_timer_after->GetChecked());
}

void TPowerFrame::check() {
  filling_ = true;
  const TOnExit filled([this] {
    filling_ = false;
  });
  // A time edit takes its kind only once it has a window (the frame's parent).
  if (EditTimerTime->GetEditType() != Vy::etTime) {
    EditTimerTime->SetEditType(Vy::etTime);
    EditTimerTime->SetFormat(L"hh:nn:ss");
  }
  const std::uint8_t code = Bindings().ActionCode();
  if (!IsPowerCode(code)) {
    ApplyEnableRule();
    return;
  }
  std::string params = Bindings().Params();
  if (const auto tagged = TaggedPowerParams(params)) {
    Bindings().SetParams(*tagged);
    params = *tagged;
  }
  const TPowerParams p = ReadPowerParams(params, FormatSettings());
  const int sub = code - PowerBase;
  forc->SetChecked(p.Force);
  // The screen saver and the shell's dialog never ask: their page offers no question.
  const bool asks = CanAskOrWait(static_cast<TPowerCode>(sub));
  showconf->SetChecked(p.Confirm && asks);
  showconf->SetEnabled(asks);
  radio(sub)->SetChecked(true);
  L_cur_act->SetCaption(actionCaption(sub));
  cb_use_timer->SetChecked(p.UseTimer);
  cb_use_timer->SetEnabled(CanAskOrWait(static_cast<TPowerCode>(sub)));
  // "In" unless the binding says "at": what the executor does with no moment stored.
  if (p.Moment == TTimerMoment::At)
    rb_use_timer_in->SetChecked(true);
  else
    rb_use_timer_after->SetChecked(true);
  const int seconds = p.TimeSeconds.value_or(DefaultTimerSeconds);
  EditTimerTime->SetTime(seconds / SecsPerDay);
  if (Flat::TFlatRadioButton* again = p.Again == TTimerAgain::Extend    ? rb_timer_again_plus
                                      : p.Again == TTimerAgain::Restart ? rb_timer_again_reset
                                      : p.Again == TTimerAgain::ActNow  ? rb_timer_again_doact
                                      : p.Again == TTimerAgain::Cancel  ? rb_timer_again_stop
                                                                        : nullptr)
    again->SetChecked(true);
  cb_osd_big_font->SetChecked(p.BigFont);
  ApplyEnableRule();
}

void TPowerFrame::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  // Another type's parameters mean nothing here: the power action starts afresh.
  if (!IsPowerCode(Bindings().ActionCode())) Bindings().SetParams("");
  Bindings().SetActionCode(static_cast<std::uint8_t>(PowerBase + subCode));
  const auto code = static_cast<TPowerCode>(subCode);
  if (IsPowerCommand(code)) write("forceoff", forc->GetChecked() ? "1" : "0");
  if (CanAskOrWait(code)) write("showconf", showconf->GetChecked() ? "1" : "0");
  L_cur_act->SetCaption(actionCaption(subCode));
  if (CanAskOrWait(code)) {
    cb_use_timer->SetEnabled(true);
    showconf->SetEnabled(true);
  } else {
    cb_use_timer->SetChecked(false);
    cb_use_timer->SetEnabled(false);
    showconf->SetChecked(false);
    showconf->SetEnabled(false);
  }
  ApplyEnableRule();
}

void TPowerFrame::ActionCodeClicked(Flat::TFlatRadioButton&, std::uint8_t code) { radioClick(code - PowerBase); }

void TPowerFrame::forcClick(TObject*) {
  if (filling_ || !IsPowerCode(Bindings().ActionCode())) return;
  write("forceoff", forc->GetChecked() ? "1" : "0");
}

void TPowerFrame::showconfClick(TObject*) {
  if (filling_ || !IsPowerCode(Bindings().ActionCode())) return;
  write("showconf", showconf->GetChecked() ? "1" : "0");
}

void TPowerFrame::EditTimerTimeChange(TObject* sender, TDateTime) { set_timer_param(sender); }

void TPowerFrame::set_timer_param(TObject*) {
  if (filling_) return;
  if (IsPowerCode(Bindings().ActionCode())) {
    write("use_timer", cb_use_timer->GetChecked() ? "1" : "0");
    write("timer_moment", rb_use_timer_after->GetChecked() ? "0" : "1");
    const TDateTime t = EditTimerTime->GetTime();
    const double frac = t - std::floor(t);
    write("timer_time", WriteTimerTime(static_cast<int>(std::llround(frac * SecsPerDay)) % 86400));
    const char* again = rb_timer_again_plus->GetChecked()    ? "1"
                        : rb_timer_again_reset->GetChecked() ? "2"
                        : rb_timer_again_doact->GetChecked() ? "3"
                        : rb_timer_again_stop->GetChecked()  ? "4"
                                                             : nullptr;
    if (again) write("timer_again_doact", again);
    write("osd_big_font", cb_osd_big_font->GetChecked() ? "1" : "0");
  }
  ApplyEnableRule();
}

}  // namespace Actions
