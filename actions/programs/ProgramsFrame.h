// The programs action's settings page (codes 51-59): the command line (its edit,
// with a menu of a file dialog and the running programs), Word, Excel, a standard
// program, a control-panel applet, the launch keys, a new mail message, the task
// manager; the window mode and whether a running copy is brought forward instead.
// The executor is actions/ProgramsAction.h.
//
// A binding in the older plain form is written once in the tagged form when shown,
// so the page's controls and the executor read the same string from then on.
#pragma once
#include <cstdint>
#include <memory>

#include "actions/ActionFrame.h"
#include "controls/extended/VyBtnEdt.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "services/RunningProgramsMenu.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TacProcesses;

class TFrameExe : public TActionFrame {
  QORN_CLASS(TFrameExe, TActionFrame)
 public:
  explicit TFrameExe(TComponent* AOwner);
  ~TFrameExe() override;

  void Use(const TActionServices& services) override;
  void check() override;
  // The running-programs submenu as the edit's button shows it.
  void FillRunningPrograms();

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 51 the command line
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 52 Word
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 53 Excel
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 54 a standard program
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;  // 55 a control-panel applet
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;  // 56 browser home key
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;  // 57 mail key
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;  // 58 new mail message
  Flat::TFlatRadioButton* FlatRadioButton9 = nullptr;  // 59 task manager
  Vy::TVyButtonEdit* exefile = nullptr;
  Flat::TFlatComboBox* FlatComboBox2 = nullptr;  // the standard programs
  Flat::TFlatComboBox* FlatComboBox1 = nullptr;  // the applets
  Flat::TFlatComboBox* exetype = nullptr;        // the window mode
  TLabel* Label1 = nullptr;
  Flat::TFlatCheckBox* ChB_SwitchToLoaded = nullptr;
  TOpenDialog* browsexe = nullptr;
  TPopupMenu* AddExceptProgMenu = nullptr;
  TMenuItem* AddExceptProgMenuOpen = nullptr;
  TMenuItem* AddExceptProgMenuTasks = nullptr;

  void RadioClick(TObject* Sender);
  void ControlChange(TObject* Sender);
  void exefileKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void exefileButtonClick(TObject* Sender);
  void AddExceptProgMenuOpenClick(TObject* Sender);
  void AddExceptProgMenuTasksClick(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameExe>& p);
  Flat::TFlatRadioButton* radio(int subCode) const;
  int checkedSubCode() const;  // 0: none
  // The controls' enabled states for the checked button.
  void enableControls();
  // Stores the code and the tagged parameters the controls show.
  void ch();

  TacProcesses* processes_ = nullptr;
  std::unique_ptr<TRunningProgramsMenu> running_;
  bool filling_ = false;
};
