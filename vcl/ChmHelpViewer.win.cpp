#include "vcl/ChmHelpViewer.h"

#include <memory>

#include "vcl/HelpNames.h"
#include "vcl/System.h"

namespace {

constexpr UINT kDisplayTopic = 0;     // HH_DISPLAY_TOPIC
constexpr UINT kDisplayToc = 1;       // HH_DISPLAY_TOC
constexpr UINT kDisplayIndex = 2;     // HH_DISPLAY_INDEX
constexpr UINT kHelpContext = 15;     // HH_HELP_CONTEXT
constexpr UINT kCloseAll = 18;        // HH_CLOSE_ALL
constexpr UINT kGetLastError = 20;    // HH_GET_LAST_ERROR

std::shared_ptr<TChmHtmlHelpViewer>& Installed() {
  static std::shared_ptr<TChmHtmlHelpViewer> viewer;
  return viewer;
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring folder(path, n);
  const std::size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

}  // namespace

TChmHtmlHelpViewer::TChmHtmlHelpViewer(const std::wstring& library) {
  library_ = LoadLibraryW(library.c_str());
  if (library_)
    htmlHelp_ = reinterpret_cast<THtmlHelpA>(reinterpret_cast<void*>(GetProcAddress(library_, "HtmlHelpA")));
}

TChmHtmlHelpViewer::~TChmHtmlHelpViewer() {
  htmlHelp_ = nullptr;
  if (library_) FreeLibrary(library_);
}

std::wstring TChmHtmlHelpViewer::HelpFile() const {
  return HelpFileBesideProgram(HelpManager().CurrentHelpFile(), ProgramFolder());
}

HWND TChmHtmlHelpViewer::call(const std::wstring& file, UINT command, DWORD_PTR data) {
  if (!htmlHelp_ || command == kGetLastError) return nullptr;
  if (command == kCloseAll) {
    // Closed once: the window's close and its end both ask, and only the first has anything to close.
    if (!opened_) return nullptr;
    opened_ = false;
    return htmlHelp_(nullptr, nullptr, command, 0);
  }
  opened_ = true;
  const std::string ansi = StringToAnsi(file);
  return htmlHelp_(HelpManager().Handle, ansi.c_str(), command, data);
}

int TChmHtmlHelpViewer::UnderstandsKeyword(const std::wstring&) { return IsChmFile(HelpFile()) ? 1 : 0; }

std::vector<std::wstring> TChmHtmlHelpViewer::GetHelpStrings(const std::wstring& keyword) {
  return {GetViewerName() + L": " + keyword};
}

bool TChmHtmlHelpViewer::CanShowTableOfContents() { return IsChmFile(HelpFile()); }

void TChmHtmlHelpViewer::ShowTableOfContents() {
  const std::wstring file = HelpFile();
  if (IsChmFile(file)) call(file, kDisplayToc, 0);
}

void TChmHtmlHelpViewer::ShowHelp(const std::wstring& helpString) {
  const std::wstring file = HelpFile();
  if (!IsChmFile(file)) return;
  const std::string keyword = StringToAnsi(KeywordOfHelpString(helpString));
  call(file, kDisplayIndex, reinterpret_cast<DWORD_PTR>(keyword.c_str()));
}

void TChmHtmlHelpViewer::SoftShutDown() { call({}, kCloseAll, 0); }

void TChmHtmlHelpViewer::ShutDown() { call({}, kCloseAll, 0); }

bool TChmHtmlHelpViewer::UnderstandsTopic(const std::wstring&) { return IsChmFile(HelpFile()); }

void TChmHtmlHelpViewer::DisplayTopic(const std::wstring& topic) {
  const std::wstring file = HelpFile();
  if (!IsChmFile(file)) return;
  // A help window already open only changes its page where it lies: the user who
  // asked for it is shown it, in front and no longer minimised.
  if (HWND help = call(TopicLocation(file, topic), kDisplayTopic, 0)) {
    if (IsIconic(help)) ShowWindow(help, SW_RESTORE);
    SetForegroundWindow(help);
  }
}

bool TChmHtmlHelpViewer::UnderstandsContext(int, const std::wstring& helpFile) { return IsChmFile(helpFile); }

void TChmHtmlHelpViewer::DisplayHelpByContext(int context, const std::wstring&) {
  const std::wstring file = HelpFile();
  if (IsChmFile(file)) call(file, kHelpContext, static_cast<DWORD_PTR>(context));
}

int TChmHtmlHelpViewer::SelectKeyword(const std::vector<std::wstring>& helpStrings) {
  return SelectViewerString(helpStrings, GetViewerName());
}

int TChmHtmlHelpViewer::TableOfContents(const std::vector<std::wstring>& viewerNames) {
  for (std::size_t i = 0; i < viewerNames.size(); ++i)
    if (viewerNames[i] == GetViewerName()) return static_cast<int>(i);
  return 0;
}

void InstallChmHelpViewer(const std::wstring& library) {
  auto& viewer = Installed();
  if (viewer) return;
  viewer = std::make_shared<TChmHtmlHelpViewer>(library);
  HelpManager().RegisterViewer(viewer);
  HelpManager().SetSelector(viewer);
  HelpManager().SetWinHelpTester(std::make_shared<TChmWinHelpTester>());
}

void ShutDownChmHelpViewer() {
  auto& viewer = Installed();
  if (!viewer) return;
  // The manager's shut-down asks every viewer once: one "close all".
  HelpManager().ShutDown();
  viewer.reset();
}
