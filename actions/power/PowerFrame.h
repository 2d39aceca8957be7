// The power actions' settings page (codes 61-68): the action, whether it is forced
// and asked first, and on a second page its timer: a delay or a time of day, what a
// second press does while it counts down, and the countdown's large text. The
// executor is actions/PowerAction.h; it reads what this page writes
// (PowerCommand.h). Showing a binding writes nothing back, except that an older
// plain force flag ("1" or "0") becomes its tagged entry once.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/extended/VyDateTimeEdit.h"
#include "controls/extended/VyTabs.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class ITexts;

class TFrameOff : public TActionFrame {
  QORN_CLASS(TFrameOff, TActionFrame)
 public:
  explicit TFrameOff(TComponent* AOwner) : TActionFrame(AOwner) {}

  void Use(const TActionServices& services) override { texts_ = services.Texts; }
  void check() override;

  Vy::TVyPageControl* VyPageControl1 = nullptr;
  Vy::TVyTabSheet* TabSheet1 = nullptr;  // the action
  Vy::TVyTabSheet* TabSheet2 = nullptr;  // the timer
  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 61 power off
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 62 reboot
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 63 standby
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 64 hibernate
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;  // 65 log off
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;  // 66 monitor off/on
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;  // 67 screen saver
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;  // 68 the shell's shut-down dialog
  Flat::TFlatCheckBox* forc = nullptr;
  Flat::TFlatCheckBox* showconf = nullptr;
  TLabel* L_cur_act = nullptr;  // the action the timer is for
  Flat::TFlatCheckBox* cb_use_timer = nullptr;
  Flat::TFlatRadioButton* rb_use_timer_after = nullptr;
  Flat::TFlatRadioButton* rb_use_timer_in = nullptr;
  Vy::TVyDateTimeEdit* EditTimerTime = nullptr;
  TLabel* L_use_timer_again = nullptr;
  Flat::TFlatRadioButton* rb_timer_again_plus = nullptr;
  Flat::TFlatRadioButton* rb_timer_again_reset = nullptr;
  Flat::TFlatRadioButton* rb_timer_again_doact = nullptr;
  Flat::TFlatRadioButton* rb_timer_again_stop = nullptr;
  Flat::TFlatCheckBox* cb_osd_big_font = nullptr;

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void FlatRadioButton6Click(TObject* Sender);
  void FlatRadioButton7Click(TObject* Sender);
  void FlatRadioButton8Click(TObject* Sender);
  void forcClick(TObject* Sender);
  void showconfClick(TObject* Sender);
  // Every control of the timer page.
  void set_timer_param(TObject* Sender);
  void EditTimerTimeChange(TObject* Sender, TDateTime value);

  // The timer's controls are usable only with the timer on, extending only a delay.
  void ApplyEnableRule();

 private:
  static void Publish(TPublisher<TFrameOff>& p);
  void radioClick(int subCode);
  void write(const char* name, const std::string& value);
  Flat::TFlatRadioButton* radio(int subCode) const;
  // The action's name for the timer page, as the language gives it.
  std::wstring actionCaption(int subCode) const;
  const ITexts* texts_ = nullptr;
  bool filling_ = false;
};
