// The program's life in the notification area, a part of the program of its own:
// the icon, its menu, the pictures and the timer of TrayUnit.form, and the tray's
// logic (MainTray.h). The program makes it before the main window: the start-up
// option "start in the tray" is decided as it is read. Once the main window exists
// it is attached (its lock icons are held by that window, its menu opens and closes
// the window); the window goes, it is detached.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/mainwindow/MainTray.h"
#include "services/CoolTrayIcon.h"
#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/Timer.h"

class TTrayUnit : public TComponent {
  QORN_CLASS(TTrayUnit, TComponent)
 public:
  // What the menu and the tip ask of the rest of the program.
  struct TWindowHooks {
    std::function<void()> ShowAbout;         // the about page of the window, in front
    std::function<void()> CheckForUpdates;   // "Check for updates"
    std::function<void()> Exit;              // "Exit": the program ends, whatever page is open
    // The tip after "Qorn": the about page's label of the key presses, and their count.
    std::function<std::wstring()> CountLabel;
    std::function<std::wstring()> Count;
  };
  explicit TTrayUnit(TComponent* AOwner);
  ~TTrayUnit() override;
  // Made and read from its resource. settings: the program's records, read then
  // for the start-up options (start in the tray, no tray icon) and later by the
  // tray's logic for how the locks show.
  static std::unique_ptr<TTrayUnit> Make(const TMainSettings& settings);

  // The main window: the tray's logic starts (hooks from the program) and the icon
  // takes the window into the tray when it is minimised.
  void AttachWindow(TForm& window, TMainTray::THooks hooks, TWindowHooks windowHooks);
  // The window goes: the lock icons it held go, and the icon lets it be.
  void DetachWindow();
  // Nullptr until a window is attached.
  TMainTray* Logic() { return logic_.get(); }
  bool ProgramOn() const { return !logic_ || logic_->ProgramOn(); }
  // Runs `step` with the menu taken away (a first run's choosers are open meanwhile).
  void WithoutMenu(const std::function<void()>& step);
  // The window back at the size it had when it was attached (it may have been
  // shrunk while in the tray).
  void RestoreWindowSize();

  // --- components of the resource
  TCoolTrayIcon* tray = nullptr;
  TPopupMenu* TrayMenu = nullptr;
  TCustomImageList* TrayIconPngImageList = nullptr;  // the 16 tray pictures
  TCustomImageList* TrayMenuPngImageList = nullptr;
  TTimer* Timer_TrayIconChanger = nullptr;  // the normal picture back after a lock change
  TMenuItem* N10 = nullptr;                 // the global profiles
  TMenuItem* N11 = nullptr;                 // off / on
  TMenuItem* N17 = nullptr;                 // check for updates

  // --- event handlers
  void trayStartup(TObject* Sender, bool& ShowMainForm);
  void trayDblClick(TObject* Sender);
  void trayMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void TrayMenuPopup(TObject* Sender);
  void N8Click(TObject* Sender);
  void N11Click(TObject* Sender);
  void N5Click(TObject* Sender);
  void N17Click(TObject* Sender);
  void Timer_TrayIconChangerTimer(TObject* Sender);

 private:
  static void Publish(TPublisher<TTrayUnit>& p);

  const TMainSettings* settings_ = nullptr;
  TForm* window_ = nullptr;
  TWindowHooks windowHooks_;
  std::unique_ptr<TMainTray> logic_;
  int rememberedWidth_ = 0;
  int rememberedHeight_ = 0;
};
