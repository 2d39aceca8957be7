// The Winamp action's settings page (codes 10-20): the command on the first page;
// on the second whether Winamp is started when it does not run (minimized or not),
// whether a track is deleted without asking, and Winamp's folder; on the third the
// templates of the track information, with their editor. The executor is
// actions/winamp/WinampAction.h.
//
// Every option is the program's, in the "WinAmp" settings list: the binding only
// gets its code and the plain parameters "0000".
#pragma once
#include <string>

#include "actions/ActionFrame.h"
#include "controls/extended/VyBtnEdt.h"
#include "controls/extended/VyTabs.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace Actions {

// The parameters every Winamp binding stores.
inline constexpr char WinampParams[] = "0000";

class TWinampFrame : public TActionFrame {
  QORN_CLASS(TWinampFrame, TActionFrame)
 public:
  explicit TWinampFrame(TComponent* AOwner) : TActionFrame(AOwner) {}

  void Use(const TActionServices& services) override;
  void check() override;

  Vy::TVyPageControl* VyPageControl1 = nullptr;
  Vy::TVyTabSheet* TabSheet1 = nullptr;  // the command
  Vy::TVyTabSheet* TabSheet2 = nullptr;  // the settings
  Vy::TVyTabSheet* TabSheet3 = nullptr;  // the notices
  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;   // 11 play/pause
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;   // 12 next/forward
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;   // 13 previous/back
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;   // 14 stop
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;   // 15 volume up
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;   // 16 volume down
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;   // 17 hide/show
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;   // 18 open/close
  Flat::TFlatRadioButton* FlatRadioButton9 = nullptr;   // 19 jump to file
  Flat::TFlatRadioButton* FlatRadioButton10 = nullptr;  // 10 delete the track
  Flat::TFlatRadioButton* FlatRadioButton11 = nullptr;  // 20 track information
  TLabel* labelwapath = nullptr;
  Flat::TFlatCheckBox* start = nullptr;
  Flat::TFlatCheckBox* min = nullptr;
  Flat::TFlatCheckBox* confdel = nullptr;
  Vy::TVyButtonEdit* wapathedit = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TLabel* Labelwainfo = nullptr;
  TMemo* memowainfo = nullptr;
  TLabel* Labelwainfonotag = nullptr;
  TMemo* memowanotaginfo = nullptr;
  Flat::TFlatButton* B_wae_tag = nullptr;
  Flat::TFlatButton* B_wae_bold = nullptr;
  Flat::TFlatButton* B_wae_italic = nullptr;
  Flat::TFlatButton* B_wae_under = nullptr;
  Flat::TFlatButton* B_wae_line = nullptr;
  Flat::TFlatButton* B_wae_break = nullptr;
  Flat::TFlatButton* B_wae_font = nullptr;
  Flat::TFlatButton* B_wae_undo = nullptr;
  Flat::TFlatButton* B_wae_def = nullptr;
  Flat::TFlatButton* B_wae_preview = nullptr;
  TPopupMenu* Menu_Tags = nullptr;
  TFontDialog* FontDialog = nullptr;

  void optionClick(TObject* Sender);
  void wapatheditButtonClick(TObject* Sender);
  void wapatheditChange(TObject* Sender);
  void memowainfoChange(TObject* Sender);
  void B_wae_tagClick(TObject* Sender);
  void Menu_Tags_Click(TObject* Sender);
  void B_wae_settextstyle(TObject* Sender);
  void B_wae_fontClick(TObject* Sender);
  void B_wae_undoClick(TObject* Sender);
  void B_wae_defClick(TObject* Sender);
  void B_wae_previewClick(TObject* Sender);

 protected:
  void ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) override;

 private:
  static void Publish(TPublisher<TWinampFrame>& p);
  // The Winamp settings into the controls.
  void setdop();
  // The controls into the Winamp settings and "0000" into the binding.
  void dopset();
  bool russian() const;
  std::wstring defaultTemplate() const;
  void showDefaultEnabled();
  std::string setting(const char* name) const;
  void keepUndo();
  void wrapSelection(const std::wstring& open, const std::wstring& close);

  TActionServices services_;
  bool filling_ = false;
  std::wstring undo_;
};

}  // namespace Actions
