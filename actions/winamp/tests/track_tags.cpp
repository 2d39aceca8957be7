// The tags of a track file: MP3s with ID3v2, with ID3v1 only and with none, and a
// small ASF (".wma") file, each made here and tagged by TagLib.
#include "actions/winamp/TrackTags.h"

#include <gtest/gtest.h>
#include <taglib/asffile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TrackTags : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qorn-tracktags-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A few silent MPEG-1 Layer III frames (128 kbit/s, 44100 Hz: 417 bytes each).
  fs::path Mp3(const char* name) {
    std::vector<unsigned char> mp3;
    for (int f = 0; f < 20; ++f) {
      const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0x00};
      mp3.insert(mp3.end(), header, header + 4);
      mp3.insert(mp3.end(), 417 - 4, 0);
    }
    const fs::path file = dir / name;
    WriteBytes(file, mp3);
    return file;
  }
};

void SetFields(TagLib::Tag& tag) {
  tag.setTitle(L"Song");
  tag.setArtist(L"Band");
  tag.setAlbum(L"Album");
  tag.setComment(L"Nice");
  tag.setYear(1999);
  tag.setGenre(L"Rock");
}

void ExpectFields(const TTrackTags& tags) {
  EXPECT_TRUE(tags.Found);
  EXPECT_EQ(tags.Title, L"Song");
  EXPECT_EQ(tags.Artist, L"Band");
  EXPECT_EQ(tags.Album, L"Album");
  EXPECT_EQ(tags.Comment, L"Nice");
  EXPECT_EQ(tags.Year, L"1999");
  EXPECT_EQ(tags.Genre, L"Rock");
}

TEST_F(TrackTags, Id3v2) {
  const fs::path file = Mp3("v2.mp3");
  {
    TagLib::MPEG::File mp3(file.c_str());
    SetFields(*mp3.ID3v2Tag(true));
    ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v2));
  }
  ExpectFields(ReadTrackTags(file));
}

TEST_F(TrackTags, Id3v1OnlyGivesTheGenresName) {
  const fs::path file = Mp3("v1.MP3");
  {
    TagLib::MPEG::File mp3(file.c_str());
    SetFields(*mp3.ID3v1Tag(true));
    ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v1));
  }
  ExpectFields(ReadTrackTags(file));
}

TEST_F(TrackTags, NoTagsNoFileOtherExtension) {
  EXPECT_EQ(ReadTrackTags(Mp3("none.mp3")), TTrackTags{});
  EXPECT_EQ(ReadTrackTags(dir / "missing.mp3"), TTrackTags{});
  const fs::path ogg = Mp3("v2.ogg");
  {
    TagLib::MPEG::File mp3(ogg.c_str());
    SetFields(*mp3.ID3v2Tag(true));
    ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v2));
  }
  EXPECT_FALSE(ReadTrackTags(ogg).Found);
}

void Guid(std::vector<unsigned char>& out, std::uint32_t a, std::uint16_t b, std::uint16_t c,
          std::initializer_list<unsigned char> rest) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(a >> (8 * i)));
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<unsigned char>(b >> (8 * i)));
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<unsigned char>(c >> (8 * i)));
  out.insert(out.end(), rest);
}

void Le(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// An ASF file of a header with its file and stream properties and an empty data object.
std::vector<unsigned char> MinimalAsf() {
  std::vector<unsigned char> props;
  Guid(props, 0x8CABDCA1, 0xA947, 0x11CF, {0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
  Le(props, 104, 8);
  props.insert(props.end(), 16, 0x11);  // file id
  Le(props, 0, 8);                      // file size
  Le(props, 0, 8);                      // creation date
  Le(props, 0, 8);                      // data packets
  Le(props, 10'000'000, 8);             // play duration, 100 ns
  Le(props, 10'000'000, 8);             // send duration
  Le(props, 0, 8);                      // preroll
  Le(props, 2, 4);                      // flags: seekable
  Le(props, 3200, 4);
  Le(props, 3200, 4);
  Le(props, 128000, 4);
  // One audio stream (a WAVEFORMATEX of PCM).
  std::vector<unsigned char> stream;
  Guid(stream, 0xB7DC0791, 0xA9B7, 0x11CF, {0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
  Le(stream, 24 + 16 + 16 + 8 + 4 + 4 + 2 + 4 + 18, 8);
  Guid(stream, 0xF8699E40, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});
  Guid(stream, 0x20FB5700, 0x5B55, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B});  // no error correction
  Le(stream, 0, 8);   // time offset
  Le(stream, 18, 4);  // type-specific length
  Le(stream, 0, 4);   // error-correction length
  Le(stream, 1, 2);   // stream number 1
  Le(stream, 0, 4);
  Le(stream, 1, 2);       // PCM
  Le(stream, 2, 2);       // channels
  Le(stream, 44100, 4);   // samples per second
  Le(stream, 176400, 4);  // bytes per second
  Le(stream, 4, 2);
  Le(stream, 16, 2);
  Le(stream, 0, 2);
  props.insert(props.end(), stream.begin(), stream.end());
  std::vector<unsigned char> asf;
  Guid(asf, 0x75B22630, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
  Le(asf, 30 + props.size(), 8);
  Le(asf, 2, 4);
  asf.push_back(1);
  asf.push_back(2);
  asf.insert(asf.end(), props.begin(), props.end());
  Guid(asf, 0x75B22636, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
  Le(asf, 50, 8);
  asf.insert(asf.end(), 16, 0x11);
  Le(asf, 0, 8);
  asf.push_back(1);
  asf.push_back(1);
  return asf;
}

TEST_F(TrackTags, AsfOfAWma) {
  const fs::path file = dir / "track.wma";
  WriteBytes(file, MinimalAsf());
  {
    TagLib::ASF::File asf(file.c_str());
    ASSERT_TRUE(asf.isValid());
    SetFields(*asf.tag());
    ASSERT_TRUE(asf.save());
  }
  ExpectFields(ReadTrackTags(file));
}

TEST_F(TrackTags, TheSameFileTwiceIsReadOnce) {
  const fs::path a = Mp3("a.mp3"), b = Mp3("b.mp3");
  TTrackTagCache cache;
  cache.Read(a);
  cache.Read(a);
  EXPECT_EQ(cache.Reads(), 1);
  cache.Read(b);
  cache.Read(a);
  EXPECT_EQ(cache.Reads(), 3);
}

}  // namespace
