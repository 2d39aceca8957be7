// The keys-and-layouts settings page (codes 121-125): the key and its modifiers to
// press, or to send to a window named by class and title (picked by dragging the
// picker over it), the installed layout to switch to, the language to load as a
// temporary layout, or the next layout. The executor is actions/KeysAction.h; the
// parameters are the plain strings KeysCommand.h reads.
#pragma once
#include <cstdint>
#include <vector>

#include "actions/ActionFrame.h"
#include "actions/keys/KeysAction.h"
#include "actions/WindowPicker.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatEditUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "controls/visual/TFlatSpeedButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameKeyss : public TActionFrame {
  QORN_CLASS(TFrameKeyss, TActionFrame)
 public:
  explicit TFrameKeyss(TComponent* AOwner) : TActionFrame(AOwner) {}

  // Before check(), for tests: the layouts the lists show (the system's otherwise).
  void UseLayouts(IKeyboardLayouts& layouts) { layouts_ = &layouts; }
  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 121 press a key
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 122 send a key to a window
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 123 switch to a layout
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 124 temporary layout
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;  // 125 next layout
  Flat::TFlatComboBox* FlatComboBox1 = nullptr;        // the installed layouts
  Flat::TFlatComboBox* FlatComboBox2 = nullptr;        // the key names
  Flat::TFlatComboBox* FlatComboBox3 = nullptr;        // every language
  Flat::TFlatCheckBox* FlatCheckBox1 = nullptr;        // Ctrl
  Flat::TFlatCheckBox* FlatCheckBox2 = nullptr;        // Shift
  Flat::TFlatCheckBox* FlatCheckBox3 = nullptr;        // Alt
  TLabel* Label1 = nullptr;                            // the key
  TLabel* Label2 = nullptr;                            // the window
  TLabel* L_class = nullptr;
  TLabel* L_title = nullptr;
  Flat::TFlatEdit* FlatEdit1 = nullptr;  // class
  Flat::TFlatEdit* FlatEdit2 = nullptr;  // title
  Flat::TFlatSpeedButton* FlatSpeedButton1 = nullptr;  // the picker

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void ControlChange(TObject* Sender);
  void FlatSpeedButton1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FrameMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FrameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  static void Publish(TPublisher<TFrameKeyss>& p);
  IKeyboardLayouts& layouts() { return layouts_ ? *layouts_ : SystemKeyboardLayouts(); }
  void fillLists();
  void radioClick(Flat::TFlatRadioButton* button, std::uint8_t code);
  void setdop();

  IKeyboardLayouts* layouts_ = nullptr;  // not owned
  std::vector<IKeyboardLayouts::THkl> installed_;  // FlatComboBox1's lines
  std::vector<TLanguageEntry> languages_;          // FlatComboBox3's lines
  TWindowPicker picker_;
  bool filling_ = false;
};
