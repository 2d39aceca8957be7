#include "actions/othertools/OtherToolsCommand.h"

#include <algorithm>
#include <cctype>

#include "model/ActionParams.h"

namespace {

constexpr std::uint8_t Ctrl = 17;  // VK_CONTROL

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::wstring WithSeparator(const std::wstring& folder) {
  if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder;
  return folder + L'\\';
}

}  // namespace

TOtherToolsParams ReadOtherToolsParams(std::string_view params) {
  TOtherToolsParams p;
  p.TimeFormat = GetParamOnAct(params, "formattime");
  const std::string paste = GetParamOnAct(params, "specpaste");
  p.Paste = paste == "1cdkey"  ? TFieldPaste::KeyGroups
            : paste == "2time" ? TFieldPaste::DateTime
                               : TFieldPaste::Nothing;
  const std::string folder = GetParamOnAct(params, "dirsave");
  if (folder != ParamAbsent) p.Folder = folder;
  p.Extension = Lower(GetParamOnAct(params, "extsave"));
  p.IncludeCursor = GetParamOnAct(params, "includecursor") == "1";
  return p;
}

std::vector<std::wstring> KeyGroupsOf(const std::wstring& text) {
  std::vector<std::wstring> groups;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = text.find(L'-', start);
    std::wstring piece = text.substr(start, dash == std::wstring::npos ? std::wstring::npos : dash - start);
    if (!piece.empty()) groups.push_back(std::move(piece));
    if (dash == std::wstring::npos) return groups;
    start = dash + 1;
  }
}

std::vector<TKeyStroke> ClipboardChordOf(int subCode) {
  std::uint8_t letter = 0;
  switch (static_cast<TOtherToolsCode>(subCode)) {
    case TOtherToolsCode::Copy: letter = 'C'; break;
    case TOtherToolsCode::Paste: letter = 'V'; break;
    case TOtherToolsCode::Cut: letter = 'X'; break;
    default: return {};
  }
  return {{Ctrl, false, false}, {letter, false, false}, {letter, true, false}, {Ctrl, true, false}};
}

std::optional<std::wstring> FreeScreenshotName(const std::wstring& folder, const std::wstring& stamp,
                                               const std::wstring& extension,
                                               const std::function<bool(const std::wstring&)>& exists) {
  const std::wstring base = WithSeparator(folder) + stamp;
  for (int n = 0; n <= ScreenshotNameLimit; ++n) {
    const std::wstring name = base + (n == 0 ? std::wstring() : L"(" + std::to_wstring(n) + L")") + L"." + extension;
    if (!exists(name)) return name;
  }
  return std::nullopt;
}
