#include "actions/winamp/WinampText.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "controls/visual/HTMLText.h"

namespace Actions {

namespace {

std::wstring Lower(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

bool EndsWith(std::wstring_view s, std::wstring_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Every occurrence of what, in any case, becomes with.
std::wstring ReplaceAllNoCase(std::wstring_view text, std::wstring_view what, std::wstring_view with) {
  const std::wstring lowText = Lower(text), lowWhat = Lower(what);
  std::wstring out;
  std::size_t from = 0;
  for (std::size_t at; (at = lowText.find(lowWhat, from)) != std::wstring::npos; from = at + what.size()) {
    out.append(text.substr(from, at - from));
    out.append(with);
  }
  out.append(text.substr(from));
  return out;
}

std::wstring TrimRight(std::wstring_view s) {
  const auto end = s.find_last_not_of(L' ');
  return std::wstring(end == std::wstring_view::npos ? std::wstring_view{} : s.substr(0, end + 1));
}

std::wstring TrimLeft(std::wstring_view s) {
  const auto start = s.find_first_not_of(L' ');
  return std::wstring(start == std::wstring_view::npos ? std::wstring_view{} : s.substr(start));
}

std::wstring_view NameOf(std::wstring_view path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring BlanksForUnderscores(std::wstring s) {
  std::replace(s.begin(), s.end(), L'_', L' ');
  return s;
}

// A tag value as a template shows it: "-" for nothing, escaped so that it is never read as a tag.
std::wstring TagValue(std::wstring_view value) {
  if (value.empty() || value == L"-none-") return L"-";
  return Flat::EscapeHTMLText(value);
}

}  // namespace

std::wstring FolderOfUninstallString(std::wstring_view value) {
  if (!value.empty() && value.front() == L'"') value.remove_prefix(1);
  const auto slash = value.find_last_of(L'\\');
  if (slash == std::wstring_view::npos) return {};
  return std::wstring(value.substr(0, slash + 1));
}

std::wstring FolderOfOpenCommand(std::wstring_view command) {
  static constexpr std::wstring_view exe = L"winamp.exe";
  std::wstring s = Lower(command);
  if (s.find(exe) == std::wstring::npos) return {};
  if (!s.empty() && s.front() == L'"') s.erase(0, 1);
  if (!s.empty() && s.back() == L'"') s.pop_back();
  while (s.size() > exe.size() && !EndsWith(s, exe)) s.pop_back();
  if (!EndsWith(s, exe)) return {};
  s.resize(s.size() - exe.size());
  // Only a file named winamp.exe: "c:\\x\\mywinamp.exe" names no folder of Winamp.
  if (s.empty() || (s.back() != L'\\' && s.back() != L'/')) return {};
  return s;
}

bool PlaylistNeedsWriting(int length, int& writtenLength) {
  if (length < 101) return true;
  if (length == writtenLength) return false;
  writtenLength = length;
  return true;
}

std::optional<std::string> PlaylistEntry(std::string_view m3u, int n) {
  if (n < 1) return std::nullopt;
  int counted = 0;
  while (!m3u.empty()) {
    const auto end = m3u.find('\n');
    std::string_view line = m3u.substr(0, end);
    m3u = end == std::string_view::npos ? std::string_view{} : m3u.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (++counted == n) return std::string(line);
  }
  return std::nullopt;
}

std::wstring ResolvePlaylistEntry(std::wstring_view entry, std::wstring_view m3uFolder) {
  const bool absolute = (entry.size() >= 2 && entry[1] == L':') || entry.starts_with(L"\\\\") ||
                        entry.find(L"://") != std::wstring_view::npos;
  if (absolute || entry.empty()) return std::wstring(entry);
  if (entry.front() == L'\\' || entry.front() == L'/') {
    // Rooted on the playlist's drive.
    const std::wstring_view drive = m3uFolder.size() >= 2 && m3uFolder[1] == L':' ? m3uFolder.substr(0, 2) : L"";
    return std::wstring(drive) + std::wstring(entry);
  }
  return std::wstring(m3uFolder) + std::wstring(entry);
}

std::optional<std::wstring> TPlaylistFileCache::Lookup(long long fileSize, int n) const {
  if (fileSize == size_ && n == n_ && entry_) return entry_;
  return std::nullopt;
}

void TPlaylistFileCache::Remember(long long fileSize, int n, std::optional<std::wstring> entry) {
  size_ = fileSize;
  n_ = n;
  entry_ = std::move(entry);
}

std::wstring TitleFromFileName(std::wstring_view path) {
  std::wstring_view name = NameOf(path);
  if (const auto dot = name.find_last_of(L'.'); dot != std::wstring_view::npos) name = name.substr(0, dot);
  return BlanksForUnderscores(std::wstring(name));
}

std::wstring TrackText(const TTrackTags& tags, std::wstring_view path) {
  if (tags.Found) return BlanksForUnderscores(TrimRight(tags.Artist) + L" - " + TrimRight(tags.Title));
  return TitleFromFileName(path);
}

std::wstring DefaultTagTemplate(bool russian) {
  if (russian)
    return L"<b>\u041d\u0430\u0437\u0432\u0430\u043d\u0438\u0435:</b> %title%\r\n"
           L"<b>\u0418\u0441\u043f\u043e\u043b\u043d\u0438\u0442\u0435\u043b\u044c:</b> %artist%\r\n"
           L"<b>\u0410\u043b\u044c\u0431\u043e\u043c:</b> %album%\r\n"
           L"<b>\u0413\u043e\u0434:</b> %year%\r\n"
           L"<b>\u0416\u0430\u043d\u0440:</b> %genre%\r\n"
           L"<b>\u041a\u043e\u043c\u043c\u0435\u043d\u0442\u0430\u0440\u0438\u0439:</b> <i>%comment%</i>";
  return L"<b>Title:</b> %title%\r\n<b>Artist:</b> %artist%\r\n<b>Album:</b> %album%\r\n"
         L"<b>Year:</b> %year%\r\n<b>Genre:</b> %genre%\r\n<b>Comment:</b> <i>%comment%</i>";
}

std::wstring DefaultNoTagTemplate(bool russian) {
  return russian ? L"%filename%\r\n\u041d\u0435\u0442 \u0442\u0435\u0433\u043e\u0432" : L"%filename%\r\nNo TAG";
}

namespace {
bool IsDefault(std::wstring_view text, std::wstring (*defaultOf)(bool)) {
  return text.empty() || text == L"-" || text == defaultOf(false) || text == defaultOf(true);
}
}  // namespace

std::wstring TagTemplateFor(std::wstring_view stored, bool russian) {
  return IsDefault(stored, DefaultTagTemplate) ? DefaultTagTemplate(russian) : std::wstring(stored);
}

std::wstring NoTagTemplateFor(std::wstring_view stored, bool russian) {
  return IsDefault(stored, DefaultNoTagTemplate) ? DefaultNoTagTemplate(russian) : std::wstring(stored);
}

std::wstring StoredTagTemplate(std::wstring_view shown) {
  return IsDefault(shown, DefaultTagTemplate) ? L"-" : std::wstring(shown);
}

std::wstring StoredNoTagTemplate(std::wstring_view shown) {
  return IsDefault(shown, DefaultNoTagTemplate) ? L"-" : std::wstring(shown);
}

std::wstring TrackInfoText(const TTrackTags& tags, std::wstring_view fileTitle, std::wstring_view tagTemplate,
                           std::wstring_view noTagTemplate) {
  const std::wstring title = Flat::EscapeHTMLText(fileTitle);
  if (tags.Found) {
    std::wstring text(tagTemplate);
    text = ReplaceAllNoCase(text, L"%title%", TagValue(tags.Title));
    text = ReplaceAllNoCase(text, L"%artist%", TagValue(tags.Artist));
    text = ReplaceAllNoCase(text, L"%album%", TagValue(tags.Album));
    text = ReplaceAllNoCase(text, L"%year%", TagValue(tags.Year));
    text = ReplaceAllNoCase(text, L"%genre%", TagValue(tags.Genre));
    text = ReplaceAllNoCase(text, L"%comment%", TagValue(TrimLeft(tags.Comment)));
    text = ReplaceAllNoCase(text, L"%filename%", title);
    if (!text.empty() && text.front() == L'\r') text.erase(0, 1);
    if (!text.empty()) return text;
  }
  return ReplaceAllNoCase(noTagTemplate, L"%filename%", title);
}

int SeekPercent(long long positionMs, long long lengthSeconds) {
  if (lengthSeconds <= 0 || positionMs <= 0) return 0;
  const double percent = std::round(static_cast<double>(positionMs) / static_cast<double>(lengthSeconds) / 10.0);
  return percent >= 100 ? 100 : static_cast<int>(percent);
}

std::wstring MinutesSeconds(long long seconds) {
  if (seconds < 0) seconds = 0;
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%lld:%02lld", seconds / 60, seconds % 60);
  return buf;
}

std::wstring PopupTimeText(long long positionMs, long long lengthSeconds) {
  if (lengthSeconds <= 0) return {};
  if (positionMs <= 0) return MinutesSeconds(lengthSeconds);
  return MinutesSeconds(positionMs / 1000) + L"/" + MinutesSeconds(lengthSeconds);
}

}  // namespace Actions
