// A program that copies a text by delayed rendering, as many programs copy, and
// hangs when it is asked for it: the owner of the user's clipboard that does not
// answer.
//   hanging_clipboard_owner.exe TEXT HANG_MS [LOG]
// It owns the clipboard, offering TEXT as CF_UNICODETEXT (and a rich format beside
// it), from the moment its window is made; asked for the text, it takes no message
// for HANG_MS and only then hands the text over. LOG gets the line "asked" when it
// is asked and "woke" when it hands over. It ends after ten minutes, or when the
// test ends it.
// test-tool: no-console
#include "vcl/Win.h"

#include <shellapi.h>

#include <cstring>
#include <string>

namespace {

std::wstring g_text;
DWORD g_hangMs = 0;
std::wstring g_log;

// Each line with one write to a file opened for appending: the test reads it meanwhile.
void Log(const char* line) {
  if (g_log.empty()) return;
  HANDLE file = CreateFileW(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  CloseHandle(file);
}

void Put(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  if (!SetClipboardData(format, block)) GlobalFree(block);
}

LRESULT CALLBACK OwnerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RENDERFORMAT) {
    Log("asked\n");
    Sleep(g_hangMs);
    Log("woke\n");
    if (wp == CF_UNICODETEXT) Put(CF_UNICODETEXT, g_text.c_str(), (g_text.size() + 1) * sizeof(wchar_t));
    return 0;
  }
  if (msg == WM_RENDERALLFORMATS) return 0;
  return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 3 && argc != 4) return 2;
  g_text = argv[1];
  g_hangMs = static_cast<DWORD>(_wtoi(argv[2]));
  if (argc == 4) g_log = argv[3];
  WNDCLASSW wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QornHangingClipboardOwner";
  if (!RegisterClassW(&wc)) return 3;
  HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!wnd) return 4;
  for (int attempt = 0; !OpenClipboard(wnd); ++attempt) {
    if (attempt == 100) return 5;
    Sleep(20);
  }
  EmptyClipboard();
  const char rich[] = "Version:0.9\r\n<b>copied</b>";
  Put(RegisterClipboardFormatW(L"HTML Format"), rich, sizeof rich);
  SetClipboardData(CF_UNICODETEXT, nullptr);
  CloseClipboard();

  const ULONGLONG deadline = GetTickCount64() + 600000;
  MSG m;
  while (GetTickCount64() < deadline) {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT) == WAIT_TIMEOUT) continue;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) return 0;
      DispatchMessageW(&m);
    }
  }
  return 0;
}
