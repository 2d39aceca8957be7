#include "vcl/HelpNames.h"

#include <cwctype>

namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring ExtensionOf(const std::wstring& name) {
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return {};
  // A dot in a folder name is not the file's extension.
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > dot) return {};
  return name.substr(dot);
}

std::wstring Trimmed(const std::wstring& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

bool IsChmFile(const std::wstring& file) { return Lower(ExtensionOf(file)) == L".chm"; }

std::wstring TopicPage(const std::wstring& topic) {
  const std::wstring ext = Lower(ExtensionOf(topic));
  return ext == L".htm" || ext == L".html" ? topic : topic + L".htm";
}

std::wstring TopicLocation(const std::wstring& file, const std::wstring& topic) {
  return file + L"::/" + TopicPage(topic);
}

std::wstring KeywordOfHelpString(const std::wstring& helpString) {
  const std::size_t colon = helpString.find(L':');
  return Trimmed(colon == std::wstring::npos ? helpString : helpString.substr(colon + 1));
}

int SelectViewerString(const std::vector<std::wstring>& helpStrings, const std::wstring& viewerName) {
  for (std::size_t i = 0; i < helpStrings.size(); ++i) {
    const std::size_t colon = helpStrings[i].find(L':');
    if (colon != std::wstring::npos && helpStrings[i].substr(0, colon) == viewerName) return static_cast<int>(i);
  }
  return 0;
}

std::wstring HelpFileBesideProgram(const std::wstring& file, const std::wstring& programFolder) {
  if (file.empty() || file.find_first_of(L"\\/:") != std::wstring::npos || programFolder.empty()) return file;
  const wchar_t last = programFolder.back();
  return programFolder + (last == L'\\' || last == L'/' ? L"" : L"\\") + file;
}
