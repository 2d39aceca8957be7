// The global hot keys dialog: the program's three system-wide hot keys (on/off,
// next and previous global profile), one row each. A row is empty, set or being
// edited (HotKeyRows.h); OK registers the edit's combination at once through the
// global hot keys and stores it, Cancel removes the row's hot key. The values go to
// the settings file with the other settings.
#pragma once
#include <array>

#include "controls/extended/VyHotKeyEdit.h"
#include "controls/visual/PngButtons.h"
#include "controls/visual/TFlatSpeedButtonUnit.h"
#include "core/mainwindow/GlobalHotKeys.h"
#include "core/mainwindow/HotKeyRows.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TLanguage;

class TSettingsHKForm : public TForm {
  QORN_CLASS(TSettingsHKForm, TForm)
  static void Publish(TPublisher<TSettingsHKForm>& p);

 public:
  explicit TSettingsHKForm(TComponent* AOwner) : TForm(AOwner) {}

  // What the dialog works on; until then its buttons change nothing. `language`
  // translates it when it is shown (none: the designed texts).
  void Use(TGlobalHotKeys& hotKeys, const TLanguage* language);
  // Centred on `over` before it is shown.
  void PlaceOver(const TCustomForm& over);

  // --- components of the form resource
  TLabel* L_TempOnOff = nullptr;
  TLabel* L_ActivateNextProfile = nullptr;
  TLabel* L_ActivatePrevProfile = nullptr;
  Vy::TVyHotKeyEdit* HotKeyEdit1 = nullptr;
  Vy::TVyHotKeyEdit* HotKeyEdit2 = nullptr;
  Vy::TVyHotKeyEdit* HotKeyEdit3 = nullptr;
  Flat::TPngSpeedButton* hotkey1add = nullptr;
  Flat::TPngSpeedButton* hotkey1edit = nullptr;
  Flat::TPngSpeedButton* hotkey1ok = nullptr;
  Flat::TPngSpeedButton* hotkey1cancel = nullptr;
  Flat::TPngSpeedButton* hotkey2add = nullptr;
  Flat::TPngSpeedButton* hotkey2edit = nullptr;
  Flat::TPngSpeedButton* hotkey2ok = nullptr;
  Flat::TPngSpeedButton* hotkey2cancel = nullptr;
  Flat::TPngSpeedButton* hotkey3add = nullptr;
  Flat::TPngSpeedButton* hotkey3edit = nullptr;
  Flat::TPngSpeedButton* hotkey3ok = nullptr;
  Flat::TPngSpeedButton* hotkey3cancel = nullptr;
  Flat::TFlatSpeedButton* CloseButton = nullptr;

  // --- event handlers (each row's controls share them; Sender says the row)
  void FormShow(TObject* Sender);
  void CloseButtonClick(TObject* Sender);
  void HotKeyEditChange(TObject* Sender);
  void AddClick(TObject* Sender);
  void EditClick(TObject* Sender);
  void OkClick(TObject* Sender);
  void CancelClick(TObject* Sender);

  // The state row `row` (0..2) shows.
  THotKeyRowState RowState(int row) const { return states_[row]; }

 private:
  struct TRow {
    TLabel* Label;
    Vy::TVyHotKeyEdit* Edit;
    Flat::TPngSpeedButton* Add;
    Flat::TPngSpeedButton* Change;
    Flat::TPngSpeedButton* Ok;
    Flat::TPngSpeedButton* Cancel;
  };
  TRow row(int index) const;
  int rowOf(TObject* sender) const;
  void enter(int row, THotKeyRowState state);
  void report(int row, TGlobalHotKeys::TConfirmResult result, int otherRow, std::uint16_t word);

  TGlobalHotKeys* hotKeys_ = nullptr;
  const TLanguage* language_ = nullptr;
  std::array<THotKeyRowState, HotKeyRowCount> states_{};
};

inline TSettingsHKForm* SettingsHKForm = nullptr;
