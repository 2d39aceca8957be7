// A stand-in media player for the tests: a window of the class and title its
// command line gives, in a process of its own, that logs every command and query
// it gets and answers from a script, as a player with Winamp's window interface.
//   fake_player.exe [--class NAME] [--title TEXT] [--dir FOLDER] [--all]
// Defaults: class "Winamp v1.x", title "Winamp", the folder of the program (so a
// copy named "Winamp.exe" started with no arguments works from its own folder).
//
// In FOLDER:
//   fake_player.log     one line a message: "sent|posted MSG WPARAM LPARAM" (decimal;
//                       WM_COMMAND 273, WM_SYSCOMMAND 274, WM_USER 1024), and first
//                       "start show=N", the show command it was started with.
//   fake_player.script  read again before each answer, lines "name=value":
//     ipc.L=V, ipc.L.W=V  the answer to WM_USER with lParam L (and wParam W);
//                         unset: IPC 0 answers 0x5666, every other 0
//     file=PATH           the name whose address IPC 211 gives (ANSI, kept in memory)
//     file.nonul=1        that name fills 4096 bytes with no NUL in its first 1024
//     file.none=1         IPC 211 answers 0 (no address)
//     entry=PATH          the playlist, one line each, in order: IPC 120 writes it
//                         to "winamp.m3u" in FOLDER
//     ignore.sc=1         WM_SYSCOMMAND is logged but not carried out
//     hide=1              the window starts hidden
//     answer.M.W.L=V      the answer to message M (any player's own, decimal) with
//                         wParam W and lParam L; V "self" is the window's handle
//     copydata=TEXT       message 0x82E4 with lParam 11 sends TEXT back to the
//                         window in wParam as WM_COPYDATA with dwData 0x3000
//     bstitle=TEXT        WM_COPYDATA with dwData 0x1010B: TEXT is written into the
//                         sender's process at the 32-bit address the data holds
//                         (logged as "bsaddr ADDRESS")
//     atom=TEXT           message 0x8032 with lParam 0x1000 adds TEXT as a global
//                         atom and answers it (logged as "atom N")
//     aimp.album/artist/date/file=TEXT  at start: the mapping "AIMP2_RemoteInfo"
//                         with those texts; aimp.filelen=N writes N as the file
//                         name's length whatever its text
// With --all, besides WM_COMMAND, WM_SYSCOMMAND and WM_USER it logs the keys, WM_APPCOMMAND,
// WM_COPYDATA ("sent 74 WPARAM DWDATA") and every message from WM_USER up to 0xBFFF.
// Command 40194 opens a window titled "Jump to file"; 40001 closes the player.
// It ends by itself after ten minutes, or when FOLDER holds "fake_player.stop".
// test-tool: no-console
#include "vcl/Win.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

std::wstring folder;
std::map<std::string, std::string> script;
std::vector<std::string> entries;
std::vector<char> nameBuffer(4096, '\0');
HWND jumpWindow = nullptr;
HWND playerWindow = nullptr;
HANDLE aimpMapping = nullptr;

void AppendLog(const std::string& line) {
  const std::wstring path = folder + L"fake_player.log";
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const std::string text = line + "\r\n";
      DWORD written = 0;
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    Sleep(10);
  }
}

void ReadScript() {
  std::ifstream in((folder + L"fake_player.script").c_str());
  if (!in) return;  // being replaced: keep the one before
  script.clear();
  entries.clear();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    if (name == "entry")
      entries.push_back(value);
    else
      script[name] = value;
  }
  std::fill(nameBuffer.begin(), nameBuffer.end(), '\0');
  if (script["file.nonul"] == "1") {
    std::fill(nameBuffer.begin(), nameBuffer.end() - 1, 'A');
  } else {
    const std::string& name = script["file"];
    std::copy(name.begin(), name.begin() + std::min(name.size(), nameBuffer.size() - 1), nameBuffer.begin());
  }
}

bool Has(const std::string& name) { return script.count(name) != 0; }

LRESULT Answer(WPARAM wParam, LPARAM lParam) {
  const std::string exact = "ipc." + std::to_string(lParam) + "." + std::to_string(static_cast<long long>(wParam));
  const std::string any = "ipc." + std::to_string(lParam);
  if (lParam == 211) {
    if (script["file.none"] == "1") return 0;
    return reinterpret_cast<LRESULT>(nameBuffer.data());
  }
  if (lParam == 120) {
    std::ofstream out((folder + L"winamp.m3u").c_str(), std::ios::binary | std::ios::trunc);
    out << "#EXTM3U\r\n";
    for (const std::string& e : entries) out << "#EXTINF:1,x\r\n" << e << "\r\n";
    return 1;
  }
  if (Has(exact)) return std::stoll(script[exact]);
  if (Has(any)) return std::stoll(script[any]);
  return lParam == 0 ? 0x5666 : 0;
}

// An answer from "answer.M.W.L"; none when the script has no such line.
std::optional<LRESULT> PlayerAnswer(UINT msg, WPARAM wParam, LPARAM lParam) {
  const std::string name = "answer." + std::to_string(msg) + "." + std::to_string(static_cast<unsigned long long>(wParam)) +
                           "." + std::to_string(static_cast<long long>(lParam));
  if (!Has(name)) return std::nullopt;
  if (script[name] == "self") return reinterpret_cast<LRESULT>(playerWindow);
  return static_cast<LRESULT>(std::stoll(script[name]));
}

bool logAll = false;

bool Logged(UINT msg) {
  if (!logAll) return msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_USER;
  return msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_APPCOMMAND ||
         msg == WM_COPYDATA || (msg >= WM_USER && msg < 0xC000);
}

// Writes the title where the sender's 32-bit word says, as a 32-bit player does.
void WriteBSPlayerTitle(HWND sender, const COPYDATASTRUCT& data) {
  std::uint32_t address = 0;
  if (data.cbData != sizeof address || !data.lpData) return;
  std::memcpy(&address, data.lpData, sizeof address);
  AppendLog("bsaddr " + std::to_string(address));
  DWORD pid = 0;
  GetWindowThreadProcessId(sender, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, pid);
  if (!process) return;
  const std::string text = script["bstitle"] + '\0';
  SIZE_T written = 0;
  WriteProcessMemory(process, reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), text.data(), text.size(),
                     &written);
  CloseHandle(process);
}

void MakeAimpMapping() {
  if (!Has("aimp.file")) return;
  const auto wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
  const std::wstring album = wide(script["aimp.album"]), artist = wide(script["aimp.artist"]),
                     date = wide(script["aimp.date"]), file = wide(script["aimp.file"]);
  std::vector<std::uint8_t> block(2048, 0);
  const auto put = [&](std::size_t at, std::int32_t v) { std::memcpy(block.data() + at, &v, 4); };
  put(40, static_cast<std::int32_t>(album.size()));
  put(44, static_cast<std::int32_t>(artist.size()));
  put(48, static_cast<std::int32_t>(date.size()));
  put(52, Has("aimp.filelen") ? std::stoi(script["aimp.filelen"]) : static_cast<std::int32_t>(file.size()));
  const std::wstring texts = album + artist + date + file;
  std::memcpy(block.data() + 88, texts.data(), std::min<std::size_t>(texts.size() * 2, block.size() - 88));
  aimpMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2048, L"AIMP2_RemoteInfo");
  if (!aimpMapping) return;
  if (void* view = MapViewOfFile(aimpMapping, FILE_MAP_WRITE, 0, 0, 2048)) {
    std::memcpy(view, block.data(), block.size());
    UnmapViewOfFile(view);
  }
}

LRESULT CALLBACK JumpProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) jumpWindow = nullptr;
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

void OpenJumpWindow(HINSTANCE instance) {
  if (jumpWindow) {
    SetForegroundWindow(jumpWindow);
    return;
  }
  jumpWindow = CreateWindowExW(0, L"FakePlayerJump", L"Jump to file", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                               200, nullptr, nullptr, instance, nullptr);
}

LRESULT CALLBACK PlayerProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Logged(msg)) {
    ReadScript();
    const bool sent = (InSendMessageEx(nullptr) & ISMEX_SEND) != 0 || InSendMessage();
    const auto* data = msg == WM_COPYDATA ? reinterpret_cast<const COPYDATASTRUCT*>(lParam) : nullptr;
    AppendLog(std::string(sent ? "sent " : "posted ") + std::to_string(msg) + " " +
              std::to_string(static_cast<long long>(static_cast<int>(wParam))) + " " +
              std::to_string(data ? static_cast<long long>(data->dwData) : static_cast<long long>(lParam)));
    if (data && data->dwData == 0x1010B) {
      WriteBSPlayerTitle(reinterpret_cast<HWND>(wParam), *data);
      return 1;
    }
    if (msg == 0x82E4 && lParam == 11 && Has("copydata")) {
      const std::string text = script["copydata"];
      COPYDATASTRUCT reply{0x3000, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
      SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(wnd),
                   reinterpret_cast<LPARAM>(&reply));
      return 0;
    }
    if (msg == 0x8032 && lParam == 0x1000 && Has("atom")) {
      const std::string text = script["atom"];
      const ATOM atom = GlobalAddAtomW(std::wstring(text.begin(), text.end()).c_str());
      AppendLog("atom " + std::to_string(atom));
      return atom;
    }
    if (const auto answer = PlayerAnswer(msg, wParam, lParam)) return *answer;
    if (msg == WM_USER) return Answer(wParam, lParam);
    if (msg == WM_SYSCOMMAND && script["ignore.sc"] == "1") return 0;
    if (msg == WM_COMMAND && wParam == 40194) {
      OpenJumpWindow(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(wnd, GWLP_HINSTANCE)));
      return 0;
    }
    if (msg == WM_COMMAND && wParam == 40001) {
      DestroyWindow(wnd);
      return 0;
    }
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

std::wstring ArgAfter(int argc, wchar_t** argv, const wchar_t* name, const std::wstring& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::wstring(argv[i]) == name) return argv[i + 1];
  return fallback;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring own(self);
  own = own.substr(0, own.find_last_of(L"\\/") + 1);
  folder = ArgAfter(argc, argv, L"--dir", own);
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  const std::wstring className = ArgAfter(argc, argv, L"--class", L"Winamp v1.x");
  const std::wstring title = ArgAfter(argc, argv, L"--title", L"Winamp");

  STARTUPINFOW si{};
  si.cb = sizeof si;
  GetStartupInfoW(&si);
  AppendLog("start show=" + ((si.dwFlags & STARTF_USESHOWWINDOW) ? std::to_string(si.wShowWindow) : std::string("none")));
  ReadScript();

  WNDCLASSW wc{};
  wc.lpfnWndProc = PlayerProc;
  wc.hInstance = instance;
  wc.lpszClassName = className.c_str();
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  WNDCLASSW jc{};
  jc.lpfnWndProc = JumpProc;
  jc.hInstance = instance;
  jc.lpszClassName = L"FakePlayerJump";
  RegisterClassW(&jc);
  HWND wnd = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 275, 116, nullptr,
                             nullptr, instance, nullptr);
  if (!wnd) return 1;
  playerWindow = wnd;
  for (int i = 1; i < argc; ++i)
    if (std::wstring(argv[i]) == L"--all") logAll = true;
  MakeAimpMapping();
  if (script["hide"] != "1") ShowWindow(wnd, (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWNORMAL);
  const std::wstring stop = folder + L"fake_player.stop";
  SetTimer(wnd, 1, 100, nullptr);
  const DWORD started = GetTickCount();
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER && m.hwnd == wnd) {
      if (GetFileAttributesW(stop.c_str()) != INVALID_FILE_ATTRIBUTES || GetTickCount() - started > 600000) {
        DestroyWindow(wnd);
        continue;
      }
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  LocalFree(argv);
  if (aimpMapping) CloseHandle(aimpMapping);
  return 0;
}
