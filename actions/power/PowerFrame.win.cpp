#include "actions/power/PowerFrame.h"

#include <cmath>

#include "actions/power/PowerCommand.h"
#include "model/ActionParams.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"

namespace {

constexpr std::uint8_t PowerBase = 60;
bool IsPowerCode(std::uint8_t code) { return code >= 61 && code <= 68; }
constexpr int DefaultTimerSeconds = 600;  // "00:10"

}  // namespace

void TFrameOff::Publish(TPublisher<TFrameOff>& p) {
  p.Field(L"VyPageControl1", &TFrameOff::VyPageControl1);
  p.Field(L"TabSheet1", &TFrameOff::TabSheet1);
  p.Field(L"TabSheet2", &TFrameOff::TabSheet2);
  p.Field(L"FlatRadioButton1", &TFrameOff::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameOff::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameOff::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameOff::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameOff::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameOff::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameOff::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameOff::FlatRadioButton8);
  p.Field(L"forc", &TFrameOff::forc);
  p.Field(L"showconf", &TFrameOff::showconf);
  p.Field(L"L_cur_act", &TFrameOff::L_cur_act);
  p.Field(L"cb_use_timer", &TFrameOff::cb_use_timer);
  p.Field(L"rb_use_timer_after", &TFrameOff::rb_use_timer_after);
  p.Field(L"rb_use_timer_in", &TFrameOff::rb_use_timer_in);
  p.Field(L"EditTimerTime", &TFrameOff::EditTimerTime);
  p.Field(L"L_use_timer_again", &TFrameOff::L_use_timer_again);
  p.Field(L"rb_timer_again_plus", &TFrameOff::rb_timer_again_plus);
  p.Field(L"rb_timer_again_reset", &TFrameOff::rb_timer_again_reset);
  p.Field(L"rb_timer_again_doact", &TFrameOff::rb_timer_again_doact);
  p.Field(L"rb_timer_again_stop", &TFrameOff::rb_timer_again_stop);
  p.Field(L"cb_osd_big_font", &TFrameOff::cb_osd_big_font);
  p.Handler(L"FlatRadioButton1Click", &TFrameOff::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameOff::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameOff::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameOff::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameOff::FlatRadioButton5Click);
  p.Handler(L"FlatRadioButton6Click", &TFrameOff::FlatRadioButton6Click);
  p.Handler(L"FlatRadioButton7Click", &TFrameOff::FlatRadioButton7Click);
  p.Handler(L"FlatRadioButton8Click", &TFrameOff::FlatRadioButton8Click);
  p.Handler(L"forcClick", &TFrameOff::forcClick);
  p.Handler(L"showconfClick", &TFrameOff::showconfClick);
  p.Handler(L"set_timer_param", &TFrameOff::set_timer_param);
  p.Handler(L"EditTimerTimeChange", &TFrameOff::EditTimerTimeChange);
}

Flat::TFlatRadioButton* TFrameOff::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4,
                                            FlatRadioButton5, FlatRadioButton6, FlatRadioButton7, FlatRadioButton8};
  return subCode >= 1 && subCode <= 8 ? radios[subCode - 1] : nullptr;
}

std::wstring TFrameOff::actionCaption(int subCode) const {
  // The page is translated after it shows its binding: the radio's caption may
  // still be the form's own.
  const std::wstring own = radio(subCode)->GetCaption();
  return texts_ ? texts_->GetLngString(L"FrameOff.FlatRadioButton" + std::to_wstring(subCode), own) : own;
}

void TFrameOff::write(const char* name, const std::string& value) {
  // A value that would not fit leaves the string as it was.
  if (const auto params = SetParamOnAct(Bindings().getkeydop(), name, value)) Bindings().setkeydop(*params);
}

void TFrameOff::ApplyEnableRule() {
  const bool timer = cb_use_timer->GetChecked();
  for (TControl* c : std::initializer_list<TControl*>{rb_use_timer_after, rb_use_timer_in, EditTimerTime,
                                                      L_use_timer_again, rb_timer_again_reset, rb_timer_again_doact,
                                                      rb_timer_again_stop, cb_osd_big_font})
    c->SetEnabled(timer);
  rb_timer_again_plus->SetEnabled(timer && rb_use_timer_after->GetChecked());
}

void TFrameOff::check() {
  filling_ = true;
  const TOnExit filled([this] {
    filling_ = false;
  });
  // A time edit takes its kind only once it has a window (the frame's parent).
  if (EditTimerTime->GetEditType() != Vy::etTime) {
    EditTimerTime->SetEditType(Vy::etTime);
    EditTimerTime->SetFormat(L"hh:nn:ss");
  }
  const std::uint8_t code = Bindings().getkey();
  if (!IsPowerCode(code)) {
    ApplyEnableRule();
    return;
  }
  std::string params = Bindings().getkeydop();
  if (const auto tagged = TaggedPowerParams(params)) {
    Bindings().setkeydop(*tagged);
    params = *tagged;
  }
  const TPowerParams p = ReadPowerParams(params, FormatSettings());
  const int sub = code - PowerBase;
  forc->SetChecked(p.Force);
  showconf->SetChecked(p.Confirm);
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

void TFrameOff::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  // Another type's parameters mean nothing here: the power action starts afresh.
  if (!IsPowerCode(Bindings().getkey())) Bindings().setkeydop("");
  Bindings().setkey(static_cast<std::uint8_t>(PowerBase + subCode));
  const auto code = static_cast<TPowerCode>(subCode);
  if (IsPowerCommand(code)) write("forceoff", forc->GetChecked() ? "1" : "0");
  if (CanAskOrWait(code)) write("showconf", showconf->GetChecked() ? "1" : "0");
  L_cur_act->SetCaption(actionCaption(subCode));
  if (CanAskOrWait(code)) {
    cb_use_timer->SetEnabled(true);
  } else {
    cb_use_timer->SetChecked(false);
    cb_use_timer->SetEnabled(false);
  }
  ApplyEnableRule();
}

void TFrameOff::FlatRadioButton1Click(TObject*) { radioClick(1); }
void TFrameOff::FlatRadioButton2Click(TObject*) { radioClick(2); }
void TFrameOff::FlatRadioButton3Click(TObject*) { radioClick(3); }
void TFrameOff::FlatRadioButton4Click(TObject*) { radioClick(4); }
void TFrameOff::FlatRadioButton5Click(TObject*) { radioClick(5); }
void TFrameOff::FlatRadioButton6Click(TObject*) { radioClick(6); }
void TFrameOff::FlatRadioButton7Click(TObject*) { radioClick(7); }
void TFrameOff::FlatRadioButton8Click(TObject*) { radioClick(8); }

void TFrameOff::forcClick(TObject*) {
  if (filling_ || !IsPowerCode(Bindings().getkey())) return;
  write("forceoff", forc->GetChecked() ? "1" : "0");
}

void TFrameOff::showconfClick(TObject*) {
  if (filling_ || !IsPowerCode(Bindings().getkey())) return;
  write("showconf", showconf->GetChecked() ? "1" : "0");
}

void TFrameOff::EditTimerTimeChange(TObject* sender, TDateTime) { set_timer_param(sender); }

void TFrameOff::set_timer_param(TObject*) {
  if (filling_) return;
  if (IsPowerCode(Bindings().getkey())) {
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
