#include "actions/winamp/WinampControl.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/utils/myUtils.h"
#include "vcl/Trace.h"

namespace {

bool IsSent(TWinampCommand command) {
  switch (command) {
    case TWinampCommand::Next:
    case TWinampCommand::Previous:
    case TWinampCommand::Forward5s:
    case TWinampCommand::Back5s:
    case TWinampCommand::JumpToFile:
      return false;
    default:
      return true;
  }
}

std::optional<LRESULT> SendBounded(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(wnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, WinampMessageTimeoutMs, &result))
    return std::nullopt;
  return static_cast<LRESULT>(result);
}

std::wstring RegistryString(HKEY root, const wchar_t* path, const wchar_t* name, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return {};
  std::wstring value;
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0) {
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &bytes) == ERROR_SUCCESS)
      value = buf.data();
  }
  RegCloseKey(key);
  return value;
}

std::wstring AnsiToWide(const std::string& s, UINT codePage) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

long long FileSizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

void TWinampControl::Command(TWinampCommand command) const {
  HWND wnd = Window();
  if (!wnd) return;
  const auto wParam = static_cast<WPARAM>(command);
  if (IsSent(command))
    SendBounded(wnd, WM_COMMAND, wParam, 0);
  else
    PostMessageW(wnd, WM_COMMAND, wParam, 0);
}

LRESULT TWinampControl::Ipc(TWinampIpc ipc, WPARAM data) const {
  HWND wnd = Window();
  if (!wnd) return 0;
  return SendBounded(wnd, WM_USER, data, static_cast<LPARAM>(ipc)).value_or(0);
}

void TWinampControl::PlayPause() const {
  if (PlaylistLength() < 1) return;
  switch (PlayState()) {
    case 0: Command(TWinampCommand::Play); break;
    case 1:
    case 3: Command(TWinampCommand::Pause); break;
    default: break;
  }
}

void TWinampControl::ShowHide() const {
  HWND wnd = Window();
  if (!wnd) return;
  if (IsWindowVisible(wnd)) {
    SendBounded(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return;
  }
  if (IsIconic(wnd)) ShowWindow(wnd, SW_RESTORE);
  // A hidden window can take the front and still not show: the player is then asked
  // to come back by its own commands, as when it cannot take the front.
  if (!ForceForegroundWindow(wnd) || !IsWindowVisible(wnd)) {
    SendBounded(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendBounded(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

std::wstring FindWinampFolder() {
  static constexpr wchar_t uninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Winamp";
  // Winamp is a 32-bit program: its key is in the 32-bit view first.
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    std::wstring folder = FolderOfUninstallString(RegistryString(HKEY_LOCAL_MACHINE, uninstall, L"UninstallString", view));
    if (!folder.empty()) return folder;
  }
  const std::wstring fileClass = RegistryString(HKEY_CLASSES_ROOT, L".mp3", nullptr, 0);
  if (fileClass.empty()) return {};
  const std::wstring command = fileClass + L"\\shell\\open\\command";
  return FolderOfOpenCommand(RegistryString(HKEY_CLASSES_ROOT, command.c_str(), nullptr, 0));
}

std::wstring TWinampControl::Folder() {
  if (!folderKnown_) {
    folder_ = FindWinampFolder();
    folderKnown_ = true;
  }
  return folder_;
}

void TWinampControl::SetFolder(const std::wstring& folder) {
  if (folder.empty()) {
    folderKnown_ = false;
    Folder();
    return;
  }
  folder_ = folder;
  if (folder_.back() != L'\\' && folder_.back() != L'/') folder_ += L'\\';
  folderKnown_ = true;
}

bool TWinampControl::Start(bool minimized) {
  const std::wstring folder = Folder();
  if (folder.empty()) {
    Trace(L"Winamp: its folder is unknown, nothing started");
    return false;
  }
  const std::wstring exe = folder + L"Winamp.exe";
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                      &pi)) {
    Trace(L"Winamp: could not start " + exe + L" (error " + std::to_wstring(GetLastError()) + L")");
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

std::wstring TWinampControl::FileOfCurrentEntry() const {
  HWND wnd = Window();
  if (!wnd) return {};
  const LRESULT index = Ipc(TWinampIpc::PlaylistPosition);
  const auto address = static_cast<std::uintptr_t>(Ipc(TWinampIpc::PlaylistFile, static_cast<WPARAM>(index)));
  if (!address) return {};
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, pid);
  if (!process) return {};
  char buf[1024];
  SIZE_T got = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(address), buf, sizeof buf, &got) || got == 0) {
    // A name near the end of the player's memory: read up to the end of its page.
    const SIZE_T toPageEnd = 4096 - (address % 4096);
    got = 0;
    if (toPageEnd < sizeof buf && !ReadProcessMemory(process, reinterpret_cast<const void*>(address), buf, toPageEnd, &got))
      got = 0;
  }
  CloseHandle(process);
  std::string name(buf, got);
  if (const auto nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
  return AnsiToWide(name, CP_ACP);
}

std::wstring TWinampControl::CurrentTrackFile() {
  if (std::wstring file = FileOfCurrentEntry(); !file.empty()) return file;
  if (!HasWindow()) return {};
  const int n = PlaylistPosition();
  if (PlaylistNeedsWriting(PlaylistLength(), writtenLength_)) WritePlaylist();
  const std::wstring m3u = Folder() + L"winamp.m3u";
  const long long size = FileSizeOf(m3u);
  if (auto cached = playlist_.Lookup(size, n)) return *cached;
  std::optional<std::wstring> entry;
  if (size >= 0) {
    std::ifstream in(m3u.c_str(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    UINT codePage = CP_ACP;
    if (text.starts_with("\xEF\xBB\xBF")) {
      text.erase(0, 3);
      codePage = CP_UTF8;
    }
    if (auto line = PlaylistEntry(text, n)) entry = ResolvePlaylistEntry(AnsiToWide(*line, codePage), FolderOf(m3u));
  }
  playlist_.Remember(size, n, entry);
  return entry.value_or(std::wstring());
}

std::wstring TWinampControl::CurrentTrackText() {
  const std::wstring file = CurrentTrackFile();
  return TrackText(tags_.Read(file), file);
}
