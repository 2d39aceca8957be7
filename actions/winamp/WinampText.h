// What the Winamp routines work out without Winamp: its folder from the texts the
// registry holds, the entries of its playlist file "winamp.m3u", the track's
// short text and title, and the information and time texts of the notices.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Actions {

// The tags of a track file; every text is "-none-" while nothing was read.
struct TTrackTags {
  bool Found = false;
  std::wstring Title = L"-none-", Artist = L"-none-", Album = L"-none-", Comment = L"-none-", Year = L"-none-",
               Genre = L"-none-";
  friend bool operator==(const TTrackTags&, const TTrackTags&) = default;
};

// The folder (ending with a backslash) in the "UninstallString" of Winamp's
// uninstall key: a leading quote dropped, cut after the last backslash; empty
// when there is no backslash.
std::wstring FolderOfUninstallString(std::wstring_view value);

// The folder of Winamp in the open command of the ".mp3" class, lower-cased
// with its backslash, when the command runs "winamp.exe"; empty otherwise. A
// quote is stripped only where there is one: `"C:\W\winamp.exe" "%1"` and
// `C:\W\winamp.exe %1` both give "c:\w\".
std::wstring FolderOfOpenCommand(std::wstring_view command);

// Whether "winamp.m3u" must be written again before it is read: a playlist of up
// to 100 entries is written every time, a longer one only when its length is
// not the one it was last written for (writtenLength, updated here).
bool PlaylistNeedsWriting(int length, int& writtenLength);

// The n-th entry (from 1) of a playlist file's text: lines that are neither
// empty nor begin with "#" count. None when the file has fewer.
std::optional<std::string> PlaylistEntry(std::string_view m3u, int n);

// An entry as a full path: a relative one is taken from the playlist's folder
// (ending with a backslash), not from the program's current folder.
std::wstring ResolvePlaylistEntry(std::wstring_view entry, std::wstring_view m3uFolder);

// The last read of the playlist file: the same file size and entry number give
// the same entry without reading it again.
class TPlaylistFileCache {
 public:
  std::optional<std::wstring> Lookup(long long fileSize, int n) const;
  void Remember(long long fileSize, int n, std::optional<std::wstring> entry);

 private:
  long long size_ = -2;  // never a size GetFileSize reports
  int n_ = 0;
  std::optional<std::wstring> entry_;
};

// The file's name without folder and last extension, every "_" a blank; a name
// without "." is kept whole.
std::wstring TitleFromFileName(std::wstring_view path);

// The short track text: "artist - title" from tags, else the file's title.
std::wstring TrackText(const TTrackTags& tags, std::wstring_view path);

// The information templates: the language's default with tags, and the one
// without ("%filename%" and "No TAG"), each in Russian or English.
std::wstring DefaultTagTemplate(bool russian);
std::wstring DefaultNoTagTemplate(bool russian);
// The template a stored one stands for in the language of the windows: the
// language's default where it is empty, "-", or the default of either language (a
// default is stored as "-", but earlier versions stored the default of the language
// they ran in), else the template as stored.
std::wstring TagTemplateFor(std::wstring_view stored, bool russian);
std::wstring NoTagTemplateFor(std::wstring_view stored, bool russian);
// What the settings keep of a template the page shows: "-" for a default, which
// then follows the language, else the template.
std::wstring StoredTagTemplate(std::wstring_view shown);
std::wstring StoredNoTagTemplate(std::wstring_view shown);

// The information text of the popup (tagged text): with tags the tag template
// with every placeholder filled (tag values escaped; an empty or "-none-" value
// reads "-"); when that gives nothing, or without tags, the no-tag template with
// "%filename%" filled.
std::wstring TrackInfoText(const TTrackTags& tags, std::wstring_view fileTitle, std::wstring_view tagTemplate,
                           std::wstring_view noTagTemplate);

// The position bar of a seek: position over length in per cent, 0..100; 0 for a
// length of 0 or below (a stream).
int SeekPercent(long long positionMs, long long lengthSeconds);

// "m:ss" as the popup writes times.
std::wstring MinutesSeconds(long long seconds);
// The popup's time text: empty for a length of 0 or below; the length, or
// "position/length" once the track has started.
std::wstring PopupTimeText(long long positionMs, long long lengthSeconds);

}  // namespace Actions
