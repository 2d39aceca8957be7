// The update window: asks the update service whether a newer version exists, offers
// it, downloads its files into "up_temp\" of the settings folder, checks each one's
// size and SHA-256 digest, and on Close hands over to "updater.exe" of the program
// folder, which replaces the program while it is closed.
//
// The transfers run on the download component's worker and nothing here waits for
// one: each step goes on from the end event of the one before, so the window stays
// live and may be closed (and freed) at any time; a close stops the transfer at
// once. The reply is bounded and read on the worker, and a file is stopped where
// it passes the size the reply names. A file that does not match what the reply
// names is deleted and never reaches the updater.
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
    // The user will not be offered this version by the daily check again.
    std::function<void(const std::string& version)> SkipVersion;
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
  // Asks the service; `done` gets, on this thread once the reply came or the query
  // failed or was stopped: "error" (the transfer failed, or the reply is none), ""
  // (up to date) or the offered version's label. The reply goes into Memo1 first.
  // `done` may free the window. False (and no call) while a transfer runs.
  using TCheckDone = std::function<void(const std::wstring& result)>;
  bool CheckNewVersion(TCheckDone done);
  // What a finished check came to, as the window says it: the offer, up to date,
  // no connection (the query failed while the system is offline) or a failed check.
  std::wstring CheckResultText(const std::wstring& result) const;
  // Whether the address in use names a service at all (NamesUpdateService).
  bool NamesService() const;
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
  // Stops a running transfer; its end event then sees closing_.
  void stopTransfer();
  void showCheckResult(const std::wstring& result);
  // The next try of the file Files[fileIndex_]; each file has up to ten.
  void downloadNext();
  void fileEnded(bool arrived, bool matches);
  void downloadComplete();
  void downloadFailed();
  std::filesystem::path targetOf(const TUpdateFile& file) const;

  TServices services_;
  TUpdateReply reply_;
  std::string replyText_;
  std::wstring offered_;
  std::wstring currentFile_;
  std::size_t fileIndex_ = 0;
  int attempt_ = 0;
  bool httpError_ = false;
  bool downloading_ = false;
  bool ready_ = false;
  bool closing_ = false;  // the window was closed during a transfer
};

// The update window while it is shown (Esc closes it when it is in front).
inline TUpdateForm* UpdateFormShowing = nullptr;

// The service address: the one https line of "update.url" in the program folder,
// else the built-in one.
std::string UpdateServiceAddressIn(const std::filesystem::path& programFolder);
