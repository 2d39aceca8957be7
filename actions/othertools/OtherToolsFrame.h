// The other-tools settings page (codes 101-109): which tool the key runs, the
// special paste's kind, the date-time format with a live preview and a menu of its
// parts, and where a screenshot goes. The executor is actions/OtherToolsAction.h.
#pragma once
#include <cstdint>
#include <string>

#include "actions/ActionFrame.h"
#include "controls/extended/VyBtnEdt.h"
#include "controls/extended/VyShellDialogs.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class ITexts;

class TFrameOther : public TActionFrame {
  QORN_CLASS(TFrameOther, TActionFrame)
 public:
  explicit TFrameOther(TComponent* AOwner) : TActionFrame(AOwner) {}

  void Use(const TActionServices& services) override { texts_ = services.Texts; }
  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;   // 101 lock
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;   // 102 date and time
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;   // 103 special paste
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;   // 104 kill
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;   // 105 copy
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;   // 106 paste
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;   // 107 cut
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;   // 108 screenshot
  Flat::TFlatRadioButton* FlatRadioButton9 = nullptr;   // 109 recycle bin
  Flat::TFlatRadioButton* FlatRadioButton10 = nullptr;  // 103: a key in parts
  Flat::TFlatRadioButton* FlatRadioButton11 = nullptr;  // 103: the date and time
  TLabel* Label1 = nullptr;                             // the preview's caption
  // The preview itself, beside its caption: the language files translate the
  // caption after the page has shown the binding.
  TLabel* PreviewLabel = nullptr;
  Vy::TVyButtonEdit* FlatEdit1 = nullptr;        // the date-time format
  Flat::TFlatCheckBox* FlatCheckBox1 = nullptr;  // screenshots to files
  Vy::TVyButtonEdit* VyButtonEdit1 = nullptr;    // their folder
  Flat::TFlatComboBox* FlatComboBox1 = nullptr;  // BMP, JPG
  Flat::TFlatCheckBox* cb_include_cursor = nullptr;
  TPopupMenu* PopupMenuDateTimeFormat = nullptr;
  TMenuItem* M_AboutFormat = nullptr;
  Vy::TVySelectFolderDialog* browsfolder = nullptr;

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void FlatRadioButton6Click(TObject* Sender);
  void FlatRadioButton7Click(TObject* Sender);
  void FlatRadioButton8Click(TObject* Sender);
  void FlatRadioButton9Click(TObject* Sender);
  void FlatRadioButton10Click(TObject* Sender);
  void FlatRadioButton11Click(TObject* Sender);
  void FlatEdit1Change(TObject* Sender);
  void FlatEdit1ButtonClick(TObject* Sender);
  void PopupMenuDateTimeFormatPopup(TObject* Sender);
  void M_FormatPartClick(TObject* Sender);
  void M_TemplateClick(TObject* Sender);
  void M_AboutFormatClick(TObject* Sender);
  void FlatCheckBox1Click(TObject* Sender);
  void VyButtonEdit1ButtonClick(TObject* Sender);
  void VyButtonEdit1Change(TObject* Sender);
  void FlatComboBox1Change(TObject* Sender);
  void cb_include_cursorClick(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameOther>& p);
  Flat::TFlatRadioButton* radio(int subCode) const;
  void radioClick(int subCode);
  // Which controls show and which may be used, from the buttons checked.
  void checkscontrol();
  void showPreview();
  // The screenshot controls from the binding's parameters.
  void loadScreenshot(const std::string& params);
  void writeParam(const char* name, const std::string& value);
  void writeFormat();
  bool formatShown() const;
  // The menu's items are made on its first showing.
  void makeFormatItems();

  const ITexts* texts_ = nullptr;
  bool filling_ = false;
};
