// Winamp's playlist file, the registry's texts and the user's templates are outside
// texts: each reads without a fault, and what comes out keeps to its rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/winamp/WinampText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int n = data[0] % 8;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (auto entry = PlaylistEntry(bytes, n)) {
    if (entry->empty() || entry->front() == '#' || entry->find('\n') != std::string::npos) std::abort();
  }
  const std::wstring text(bytes.begin(), bytes.end());
  const std::wstring folder = FolderOfOpenCommand(text);
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') std::abort();
  const std::wstring uninstall = FolderOfUninstallString(text);
  if (!uninstall.empty() && uninstall.back() != L'\\') std::abort();
  (void)ResolvePlaylistEntry(text, L"C:\\Winamp\\");
  if (TitleFromFileName(text).find(L'_') != std::wstring::npos) std::abort();
  TTrackTags tags;
  tags.Found = true;
  tags.Title = tags.Comment = text;
  const std::wstring info = TrackInfoText(tags, text, text, text);
  // Tag values and file titles are escaped: they never open a tag of their own.
  if (TrackInfoText(tags, text, L"%title%", L"").find(L'<') != std::wstring::npos) std::abort();
  (void)info;
  return 0;
}
