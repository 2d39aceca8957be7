// The viewer of compiled HTML help (".chm" files) through the HTML Help control
// (HtmlHelpA of "HHCtrl.ocx"). Every call of the control goes through one
// wrapper: nothing happens without the control, "close all" is passed with no
// window and no file (and only when a request went out since the last one), and
// every other command with the manager's window and the help file. Without the
// control every request does nothing, silently.
#pragma once
#include <string>
#include <vector>

#include "vcl/HelpManager.h"

class TChmHtmlHelpViewer : public ICustomHelpViewer, public IExtendedHelpViewer, public IHelpSelector {
 public:
  static constexpr const wchar_t* ViewerName = L"ChmHtmlHelp";
  // library: the control's file, found as LoadLibrary finds it.
  explicit TChmHtmlHelpViewer(const std::wstring& library = L"HHCtrl.ocx");
  ~TChmHtmlHelpViewer() override;
  TChmHtmlHelpViewer(const TChmHtmlHelpViewer&) = delete;
  TChmHtmlHelpViewer& operator=(const TChmHtmlHelpViewer&) = delete;

  bool ControlLoaded() const { return htmlHelp_ != nullptr; }
  // The help file asked about: the manager's, a name without folder taken from
  // the program's folder.
  std::wstring HelpFile() const;

  // ICustomHelpViewer
  std::wstring GetViewerName() override { return ViewerName; }
  int UnderstandsKeyword(const std::wstring& keyword) override;
  std::vector<std::wstring> GetHelpStrings(const std::wstring& keyword) override;
  bool CanShowTableOfContents() override;
  void ShowTableOfContents() override;
  void ShowHelp(const std::wstring& helpString) override;
  void NotifyID(int viewerId) override { viewerId_ = viewerId; }
  void SoftShutDown() override;
  void ShutDown() override;
  // IExtendedHelpViewer
  bool UnderstandsTopic(const std::wstring& topic) override;
  void DisplayTopic(const std::wstring& topic) override;
  bool UnderstandsContext(int context, const std::wstring& helpFile) override;
  void DisplayHelpByContext(int context, const std::wstring& helpFile) override;
  // IHelpSelector
  int SelectKeyword(const std::vector<std::wstring>& helpStrings) override;
  int TableOfContents(const std::vector<std::wstring>& viewerNames) override;

  int ViewerId() const { return viewerId_; }

 private:
  using THtmlHelpA = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);
  // The one road to the control.
  HWND call(const std::wstring& file, UINT command, DWORD_PTR data);

  HMODULE library_ = nullptr;
  THtmlHelpA htmlHelp_ = nullptr;
  int viewerId_ = 0;
  bool opened_ = false;  // a window of the control may be open
};

class TChmWinHelpTester : public IWinHelpTester {
 public:
  std::wstring GetHelpPath() override { return {}; }
  std::wstring GetDefaultHelpFile() override { return {}; }
  std::vector<std::wstring> GetHelpStrings(const std::wstring& link) override { return {L": " + link}; }
};

// Makes the viewer, registers it with the help manager, makes it the manager's
// selector and installs the win-help tester. Once; later calls do nothing.
void InstallChmHelpViewer(const std::wstring& library = L"HHCtrl.ocx");
// When the main window closes: the control closes its windows, the viewer leaves
// the manager and lets the control go. Never later, at the program's end, where
// closing the control's windows can hang.
void ShutDownChmHelpViewer();
