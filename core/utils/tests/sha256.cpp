// SHA-256 against the published test vectors, and fed in pieces of every size.
#include <gtest/gtest.h>

#include <string>

#include "core/utils/Sha256.h"

namespace {

TEST(Sha256, PublishedVectors) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: the length spills a block
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string data(300, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  const std::string whole = Sha256Hex(data);
  for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
    TSha256 sha;
    for (std::size_t at = 0; at < data.size(); at += piece) sha.Add(std::string_view(data).substr(at, piece));
    EXPECT_EQ(sha.HexDigest(), whole) << piece;
  }
}

}  // namespace
