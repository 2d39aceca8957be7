// Where a download goes and when it counts as done.
#include <gtest/gtest.h>

#include "services/HttpTransfer.h"

namespace {

TEST(HttpUrl, SplitsHostAndPath) {
  const struct {
    const wchar_t* url;
    const wchar_t* host;
    const wchar_t* path;
  } cases[] = {
      {L"HTTP://host/a.php?x=1", L"host", L"/a.php?x=1"},
      {L"http://host/", L"host", L"/"},
      {L"host/", L"host", L"/"},
      {L"host/dir/file.zip", L"host", L"/dir/file.zip"},
      {L"hTtP://h/p", L"h", L"/p"},
      {L"host", L"", L"host"},                    // no slash: no host
      {L"http://", L"", L""},
      {L"", L"", L""},
      {L"ftp://host/x", L"", L"//host/x"},    // only http:// and https:// are dropped; "ftp:" names no port
      {L"http:/host/x", L"", L"/host/x"},
  };
  for (const auto& c : cases) {
    const THttpTarget t = SplitHttpUrl(c.url);
    EXPECT_EQ(t.Host, c.host) << testing::PrintToString(std::wstring(c.url));
    EXPECT_EQ(t.Path, c.path) << testing::PrintToString(std::wstring(c.url));
  }
}

TEST(HttpUrl, PortAndEncryptionComeFromTheUrl) {
  const struct {
    const wchar_t* url;
    const wchar_t* host;  // empty: the transfer fails for want of a host
    std::uint16_t port;
    bool secure;
  } cases[] = {
      {L"http://host/x", L"host", 80, false},
      {L"https://host/x", L"host", 443, true},
      {L"HTTPS://host/x", L"host", 443, true},
      {L"http://127.0.0.1:8080/x", L"127.0.0.1", 8080, false},
      {L"https://localhost:4443/update/update3.php?a=b:c", L"localhost", 4443, true},
      {L"http://[::1]:81/x", L"[::1]", 81, false},
      {L"http://[::1]/x", L"[::1]", 80, false},
      {L"https://host:65535/", L"host", 65535, true},
      {L"http://host:65536/", L"", 0, false},
      {L"http://host:0/", L"", 0, false},
      {L"http://host:/", L"", 0, false},
      {L"http://host:8o/", L"", 0, false},
      {L"https://host:-1/", L"", 0, true},
  };
  for (const auto& c : cases) {
    const THttpTarget t = SplitHttpUrl(c.url);
    const std::string name = testing::PrintToString(std::wstring(c.url));
    EXPECT_EQ(t.Host, c.host) << name;
    if (*c.host) {
      EXPECT_EQ(t.Port, c.port) << name;
    }
    EXPECT_EQ(t.Secure, c.secure) << name;
  }
}

TEST(HttpUrl, ContentLengthIsADecimalNumberOnly) {
  EXPECT_EQ(ParseContentLength("70000"), 70000u);
  EXPECT_EQ(ParseContentLength("0"), 0u);
  EXPECT_EQ(ParseContentLength("4294967296"), 4294967296u);
  for (const char* bad : {"", "-1", "12a", " 12", "0x10", "99999999999999999999"})
    EXPECT_FALSE(ParseContentLength(bad).has_value()) << bad;
}

TEST(HttpOutcome, OnlyAWholeSuccessfulBodyIsASuccess) {
  const struct {
    const char* name;
    THttpOutcome outcome;
    bool success;
  } cases[] = {
      {"whole body", {200, 70000, 70000, false, false}, true},
      {"no length", {200, std::nullopt, 12, false, false}, true},
      {"other 2xx", {203, std::nullopt, 1, false, false}, true},
      {"error page", {404, 20, 20, false, false}, false},
      {"server error", {500, std::nullopt, 20, false, false}, false},
      {"redirect page", {302, std::nullopt, 20, false, false}, false},
      {"no status", {0, std::nullopt, 20, false, false}, false},
      {"empty body", {200, 0, 0, false, false}, false},
      {"empty without length", {200, std::nullopt, 0, false, false}, false},
      {"cut body", {200, 5000, 2000, false, false}, false},
      {"longer than declared", {200, 5000, 6000, false, false}, false},
      {"failed read", {200, std::nullopt, 20, true, false}, false},
      {"aborted at the end", {200, 20, 20, false, true}, false},
      {"at its bound", {200, 20, 20, false, false, 20}, true},
      {"over its bound, no length", {200, std::nullopt, 21, false, false, 20}, false},
      {"declared over its bound", {200, 21, 21, false, false, 20}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpTransferSucceeded(c.outcome), c.success) << c.name;
}

TEST(HttpOutcome, AnOversizedBodyIsKnownBeforeItIsRead) {
  const struct {
    const char* name;
    THttpOutcome outcome;
    bool tooLarge;
  } cases[] = {
      {"no bound", {200, 1u << 30, 1u << 30, false, false, 0}, false},
      {"declared larger, nothing read yet", {200, 70001, 0, false, false, 70000}, true},
      {"declared at the bound", {200, 70000, 0, false, false, 70000}, false},
      {"no length, one byte too many", {200, std::nullopt, 70001, false, false, 70000}, true},
      {"no length, up to the bound", {200, std::nullopt, 70000, false, false, 70000}, false},
      {"declared smaller, more came", {200, 10, 70001, false, false, 70000}, true},
      {"a large error page", {404, 70001, 0, false, false, 70000}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpBodyTooLarge(c.outcome), c.tooLarge) << c.name;
}

}  // namespace
