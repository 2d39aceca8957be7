// The application's help: viewers register with the one help manager, which hands
// each request (a keyword, a topic, a context number, the table of contents) to a
// viewer that understands the current help file. The manager's help file is its
// own when set, else the application's.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "vcl/Win.h"

class ICustomHelpViewer {
 public:
  virtual ~ICustomHelpViewer() = default;
  virtual std::wstring GetViewerName() = 0;
  // How many help strings this viewer has for the keyword (0: none).
  virtual int UnderstandsKeyword(const std::wstring& keyword) = 0;
  virtual std::vector<std::wstring> GetHelpStrings(const std::wstring& keyword) = 0;
  virtual bool CanShowTableOfContents() = 0;
  virtual void ShowTableOfContents() = 0;
  virtual void ShowHelp(const std::wstring& helpString) = 0;
  virtual void NotifyID(int viewerId) = 0;
  virtual void SoftShutDown() = 0;
  virtual void ShutDown() = 0;
};

class IExtendedHelpViewer {
 public:
  virtual ~IExtendedHelpViewer() = default;
  virtual bool UnderstandsTopic(const std::wstring& topic) = 0;
  virtual void DisplayTopic(const std::wstring& topic) = 0;
  virtual bool UnderstandsContext(int context, const std::wstring& helpFile) = 0;
  virtual void DisplayHelpByContext(int context, const std::wstring& helpFile) = 0;
};

// Picks one of several viewers' help strings: an index of the list.
class IHelpSelector {
 public:
  virtual ~IHelpSelector() = default;
  virtual int SelectKeyword(const std::vector<std::wstring>& helpStrings) = 0;
  virtual int TableOfContents(const std::vector<std::wstring>& viewerNames) = 0;
};

// What the old help engine's requests are answered with.
class IWinHelpTester {
 public:
  virtual ~IWinHelpTester() = default;
  virtual std::wstring GetHelpPath() = 0;
  virtual std::wstring GetDefaultHelpFile() = 0;
  virtual std::vector<std::wstring> GetHelpStrings(const std::wstring& link) = 0;
};

class THelpManager {
 public:
  // The viewer's id, also told to the viewer (NotifyID).
  int RegisterViewer(std::shared_ptr<ICustomHelpViewer> viewer);
  void Release(int viewerId);
  void SetSelector(std::shared_ptr<IHelpSelector> selector) { selector_ = std::move(selector); }
  void SetWinHelpTester(std::shared_ptr<IWinHelpTester> tester) { tester_ = std::move(tester); }
  IWinHelpTester* WinHelpTester() const { return tester_.get(); }

  // The file asked about: HelpFile, else the application's.
  std::wstring CurrentHelpFile() const;
  std::wstring HelpFile;
  HWND Handle = nullptr;  // the window the help belongs to

  // Whether a viewer took the request.
  bool ShowKeyword(const std::wstring& keyword);
  bool ShowTopic(const std::wstring& topic);
  bool ShowContext(int context);
  bool ShowTableOfContents();

  // Every viewer closes its windows; ShutDown also lets the viewers go.
  void SoftShutDown();
  void ShutDown();

 private:
  struct TEntry {
    int id;
    std::shared_ptr<ICustomHelpViewer> viewer;
  };
  std::vector<TEntry> viewers_;
  int nextId_ = 1;
  std::shared_ptr<IHelpSelector> selector_;
  std::shared_ptr<IWinHelpTester> tester_;
};

THelpManager& HelpManager();
