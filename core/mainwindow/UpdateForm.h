// The update window: asks the update service whether a newer version exists, offers
// it, downloads its files into "up_temp\" of the settings folder, checks each one's
// size and SHA-256 digest, and on Close hands over to "updater.exe" of the program
// folder, which replaces the program while it is closed.
//
// The transfers run on the download component's worker; while one runs this window
// waits with the message loop going, so the windows and the keys stay live. A file
// that does not match what the reply names is deleted and never reaches the updater.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "controls/visual/FlatProgressBar.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "core/mainwindow/UpdateReply.h"
#include "services/HTTPGet.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

class TLanguage;

class TUpdateForm : public TForm {
  QORN_CLASS(TUpdateForm, TForm)
  static void Publish(TPublisher<TUpdateForm>& p);

 public:
  explicit TUpdateForm(TComponent* AOwner);
  ~TUpdateForm() override;

  // What the window works with. The service address is the https constant or the
  // line of "update.url" (UpdateServiceAddressIn); tests name their own server.
  struct TServices {
    std::string ServiceAddress;
    TUpdateQuery Query;
    std::filesystem::path SettingsFolder;
    std::filesystem::path ProgramFolder;
    const TLanguage* Language = nullptr;  // none: the built-in texts
    // Starts the updater (ShellExecute "open", a normal window); false when it did not start.
    std::function<bool(const std::wstring& program, const std::wstring& parameters)> RunUpdater;
    // Ends the program through its usual close, once the updater runs.
    std::function<void()> CloseProgram;
  };
  void Use(TServices services);
  // Centred on `over` before it is shown.
  void PlaceOver(const TCustomForm& over);
  // Called when the window closes; a window shown without a modal loop is freed
  // after it (FreeOnClose).
  std::function<void()> OnClosed;
  bool FreeOnClose = false;

  // --- components of the form resource
  TLabel* L_Info = nullptr;     // what happens: errors, the file being fetched, the last step
  TLabel* L_Version = nullptr;  // the offered version, "complete" at the end
  Flat::TFlatProgressBar* ProgressBar = nullptr;
  Flat::TFlatCheckBox* CB_SkipVersion = nullptr;
  Flat::TFlatButton* B_Install = nullptr;
  Flat::TFlatButton* B_CancelUpd = nullptr;
  Flat::TFlatButton* CloseButton = nullptr;
  TMemo* Memo1 = nullptr;  // hidden: the reply, one line a line
  TTimer* UpdStartTimer = nullptr;
  THTTPGet* HTTPGet = nullptr;  // made by the window itself

  // InternetGetConnectedState: the system believes it is online.
  static bool IsConnectedToInternet();
  std::string MakeCheckUpdateUrl() const;
  // Asks the service: "error" (the transfer failed, or the reply is none), "" (up to
  // date) or the offered version's label. The reply goes into Memo1.
  std::wstring CheckNewVersion();
  // Fills the window from a fresh check (the timer's tick a second after it shows).
  // Not named Update: that repaints a control.
  void UpdateInfo();

  // --- event handlers
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void UpdStartTimerTimer(TObject* Sender);
  void B_InstallClick(TObject* Sender);
  void B_CancelUpdClick(TObject* Sender);
  // Also Esc while the window is in front: stops a download; after a complete one
  // starts the updater and ends the program; otherwise closes the window.
  void CloseButtonClick(TObject* Sender);
  void HTTPGetProgress(TObject* Sender, int TotalSize, int Readed);

  // The window's state, as a user would read it off the window.
  bool Downloading() const { return downloading_; }
  bool ReadyToInstall() const { return ready_; }
  const std::wstring& OfferedVersion() const { return offered_; }
  // The folder the files go into: the settings folder's "up_temp\".
  std::filesystem::path TempFolder() const;

 private:
  std::wstring text(const wchar_t* key, const wchar_t* otherwise) const;
  void say(TLabel& label, const std::wstring& what, TColor color, bool centred = false);
  void closeWindow();
  // One file, up to ten tries; false when the installation ends here.
  bool download(const TUpdateFile& file);
  void downloadFailed();

  TServices services_;
  TUpdateReply reply_;
  std::string replyText_;
  std::wstring offered_;
  std::wstring currentFile_;
  bool httpError_ = false;
  bool downloading_ = false;
  bool ready_ = false;
  bool closing_ = false;  // the window was closed during a transfer
  // Set while the window lives; a transfer's wait checks it after it returns.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The update window while it is shown (Esc closes it when it is in front).
inline TUpdateForm* UpdateFormShowing = nullptr;

// The service address: the one https line of "update.url" in the program folder,
// else the built-in one.
std::string UpdateServiceAddressIn(const std::filesystem::path& programFolder);
