#include "actions/winamp/TrackTags.h"

#include <taglib/asffile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cwctype>
#include <system_error>

namespace {

std::wstring Text(const TagLib::String& s) { return s.toWString(); }

void CopyFields(const TagLib::Tag& tag, TTrackTags& out) {
  out.Found = true;
  out.Title = Text(tag.title());
  out.Artist = Text(tag.artist());
  out.Album = Text(tag.album());
  out.Comment = Text(tag.comment());
  out.Year = tag.year() ? std::to_wstring(tag.year()) : std::wstring();
  out.Genre = Text(tag.genre());  // ID3v1: TagLib gives the genre's name
}

std::wstring LowerExtension(const std::filesystem::path& file) {
  std::wstring ext = file.extension().wstring();
  for (auto& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext;
}

}  // namespace

TTrackTags ReadTrackTags(const std::filesystem::path& file) {
  TTrackTags tags;
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return tags;
  const std::wstring ext = LowerExtension(file);
  if (ext == L".wma") {
    TagLib::ASF::File asf(file.c_str(), false);
    if (asf.isValid() && asf.tag() && !asf.tag()->isEmpty()) CopyFields(*asf.tag(), tags);
  } else if (ext == L".mp3") {
    TagLib::MPEG::File mp3(file.c_str(), false);
    if (!mp3.isValid()) return tags;
    if (mp3.hasID3v2Tag() && !mp3.ID3v2Tag()->isEmpty())
      CopyFields(*mp3.ID3v2Tag(), tags);
    else if (mp3.hasID3v1Tag())
      CopyFields(*mp3.ID3v1Tag(), tags);
  }
  return tags;
}

const TTrackTags& TTrackTagCache::Read(const std::filesystem::path& file) {
  if (any_ && file == last_) return tags_;
  tags_ = ReadTrackTags(file);
  ++reads_;
  last_ = file;
  any_ = true;
  return tags_;
}
