// What an "other tools" binding (codes 101-109) asks for: lock, the date and time,
// a special paste, kill the program in front, copy / paste / cut, a screenshot,
// empty the recycle bin; its tagged parameters; the pieces of a licence key; the
// free name of a screenshot file.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/KeyStrokes.h"

// Sub-code = code - 100.
enum class TOtherToolsCode { Lock = 1, DateTime, FieldPaste, Kill, Copy, Paste, Cut, Screenshot, RecycleBin };

enum class TFieldPaste { Nothing, KeyGroups, DateTime };

// The format the page offers when the binding has none.
inline constexpr std::string_view DefaultTimeFormat = "dd.mm.yyyy dddd hh:nn:ss";
// The stamp in a screenshot's name.
inline constexpr std::wstring_view ScreenshotStamp = L"yyyy.mm.dd_hh-nn-ss";

struct TOtherToolsParams {
  // "formattime"; "-nil-" when absent (formatted as it stands, as always).
  std::string TimeFormat;
  TFieldPaste Paste = TFieldPaste::Nothing;  // "specpaste": "1cdkey" / "2time"
  // "dirsave": the folder of screenshot files; empty: to the clipboard.
  std::string Folder;
  // "extsave" in lower case ("bmp", "jpg", or another that saves nothing).
  std::string Extension;
  bool IncludeCursor = false;  // "includecursor" "1"
};

TOtherToolsParams ReadOtherToolsParams(std::string_view params);

// The pieces of a key copied as "AAAAA-BBBBB-...", in order, the empty ones left out.
std::vector<std::wstring> KeyGroupsOf(const std::wstring& text);

// Ctrl+C, Ctrl+V, Ctrl+X for the copy, paste and cut codes; none for the others.
std::vector<TKeyStroke> ClipboardChordOf(int subCode);

// A screenshot's file: folder\stamp.ext, and while that exists folder\stamp(n).ext
// for n = 1, 2, ... up to the limit; nullopt when every one of them is taken (a
// key held down for a second must not spin for ever).
inline constexpr int ScreenshotNameLimit = 99;
std::optional<std::wstring> FreeScreenshotName(const std::wstring& folder, const std::wstring& stamp,
                                               const std::wstring& extension,
                                               const std::function<bool(const std::wstring&)>& exists);
