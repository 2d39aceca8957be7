// The media-player action's settings page (codes 31-37): the player, the
// command, the seek or volume step on a slider, the player's program (kept in the
// "MediaPlayers" settings as "<player>_path"), and whether to show the track
// popup and to start the player first. The executor is MediaPlayerAction.h.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/extended/VyBtnEdt.h"
#include "controls/extended/VyLstBox.h"
#include "controls/extended/VyTrkBar.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

class ITexts;
struct TExtSettings;

class TFrameMp : public TActionFrame {
  QORN_CLASS(TFrameMp, TActionFrame)
 public:
  explicit TFrameMp(TComponent* AOwner) : TActionFrame(AOwner) {}

  void Use(const TActionServices& services) override;
  void check() override;

  Vy::TVyListBox* player = nullptr;
  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 31 play/pause
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 32 pause
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 33 next
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 34 previous
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;  // 35 stop
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;  // 36 seek
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;  // 37 volume
  Vy::TVyTrackBar* Trackbar = nullptr;
  TLabel* L_Value = nullptr;
  TLabel* labelplayerpath = nullptr;
  Vy::TVyButtonEdit* playerpathedit = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  Flat::TFlatCheckBox* playershowosd = nullptr;
  Flat::TFlatCheckBox* playerneedexec = nullptr;

  void playerClick(TObject* Sender);
  void FlatRadioButtonClick(TObject* Sender);
  void TrackbarChange(TObject* Sender);
  void playerpatheditButtonClick(TObject* Sender);
  void playerneedexecClick(TObject* Sender);
  void playershowosdClick(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameMp>& p);
  // Controls to parameters, while the binding is a media-player one.
  void dopset();
  void Initcontrols();
  // The enabling a player's name gives.
  void enableFor(const std::wstring& name);
  void disableAll();
  void showValue();
  std::wstring selectedName() const;
  std::wstring storedPath(const std::wstring& name) const;
  Flat::TFlatRadioButton* radio(int sub) const;

  TExtSettings* settings_ = nullptr;
  const ITexts* texts_ = nullptr;
  bool filling_ = false;
};
