// The tags of the file Winamp plays, read with TagLib: ID3v2, else ID3v1, of an
// ".mp3"; the ASF tags of a ".wma". Reading the same file again keeps what was
// read (the notices ask for the tags of one track many times while a key is held).
#pragma once
#include <filesystem>

#include "actions/winamp/WinampText.h"

// The tags of one file; Found is false for a missing file, another extension, or
// a file without tags.
TTrackTags ReadTrackTags(const std::filesystem::path& file);

class TTrackTagCache {
 public:
  const TTrackTags& Read(const std::filesystem::path& file);
  int Reads() const { return reads_; }

 private:
  std::filesystem::path last_;
  bool any_ = false;
  TTrackTags tags_;
  int reads_ = 0;
};
