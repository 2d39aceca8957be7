// The rules of one HTTP download, apart from the sockets: where a URL goes and when
// a transfer counts as done.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct THttpTarget {
  std::wstring Host;  // empty when the URL has no "/" or names a port that is none
  std::wstring Path;  // from the first "/" on; the whole text without one
  std::uint16_t Port = 80;
  bool Secure = false;  // https: the transfer is encrypted and the server's certificate checked
};

// "http://" or "https://" (any case) is dropped; the host is the text before the
// first "/", and a ":port" at its end (1..65535, decimal) names the port, else 80
// for http and 443 for https. "[::1]:8080" keeps the brackets of the address.
THttpTarget SplitHttpUrl(const std::wstring& url);

// The most redirects one transfer follows; one more fails it, as an error page
// does (an address that sends the request back to itself was followed for ever).
inline constexpr int MaxHttpRedirects = 10;
// A status that sends the request on to the address its Location header names.
bool IsHttpRedirect(unsigned status);

// A Content-Length header value: a decimal number of bytes, nothing else.
std::optional<std::uint64_t> ParseContentLength(const std::string& text);

struct THttpOutcome {
  unsigned Status = 0;                   // the response's status code
  std::optional<std::uint64_t> Length;   // the declared length, when there was one
  std::uint64_t Received = 0;            // bytes of body read
  bool ReadFailed = false;               // a read or a write of the body failed
  bool Stopped = false;                  // aborted, timed out, or the component went
  std::uint64_t MaxSize = 0;             // the most the body may have; 0: no bound
  bool TimedOut = false;                 // stopped by the transfer's time limit
};

// The body of a 2xx response is larger than MaxSize allows, by its declared length
// or by what came: reading stops there (a declared length says so before a byte is
// read). An error page is an error page, whatever its size.
bool HttpBodyTooLarge(const THttpOutcome& outcome);

// Only a 2xx response with a body, all of it when its length was declared, within
// MaxSize, read without a failure and not aborted, is a success: an error page, a
// cut body, an oversized one and an aborted transfer all fail.
bool HttpTransferSucceeded(const THttpOutcome& outcome);
