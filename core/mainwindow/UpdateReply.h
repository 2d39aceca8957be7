// What the update check says and asks, as plain data: the query address, the
// service's reply (the newest version and the files to fetch, each with its size
// and SHA-256 digest), the names the files are stored under, and the size texts of
// the download's progress. The update window is built on these.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The update service, unless "update.url" in the program folder names another.
inline constexpr std::string_view UpdateServiceAddress = "https://update.qorn.example.org";
inline constexpr std::string_view UpdateOverrideFileName = "update.url";
// The version this program reports and compares with.
inline constexpr std::string_view UpdateRunningVersion = "Qorn v1.3.5";
inline constexpr std::string_view UpdateVersionParameter = "1-3-5";
// The reply as saved beside the downloaded files; never a file of the reply.
inline constexpr std::string_view UpdateReplyFileName = "upd_temp.dat";

// A reply is a version line and a few file lines: one larger than this, or naming
// more files, is no reply of the service (it is refused unread, not parsed).
inline constexpr std::uint64_t UpdateReplyMaxBytes = 64 * 1024;
inline constexpr std::size_t UpdateReplyMaxFiles = 100;
// How long the query may take, and a file: a minute, and one more for each 960 KB
// (a link of 128 kbit/s), so a service that stalls or trickles is given up.
inline constexpr unsigned UpdateReplyTimeLimitMs = 30000;
unsigned UpdateFileTimeLimitMs(std::uint64_t size);

// The service address "update.url" holds: its one line when that is an https
// address (blanks and line ends aside); otherwise nothing, and the constant serves.
std::optional<std::string> UpdateAddressFromFile(std::string_view contents);

// Whether the address names a service at all: a host under a name kept for examples
// and tests ("example.org", ".invalid", ".test"), as the built-in address is until
// a real one is set, names none, and the check can say so rather than "failed".
bool NamesUpdateService(std::string_view address);

// "a b&c" -> "a%20b%26c": every byte but letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view value);

struct TUpdateQuery {
  std::string InstallationId;
  std::string LanguageName;
  int WindowsMajor = 0;  // 0: not known
  int WindowsMinor = 0;
  bool Is64BitWindows = false;
};
// The query: address + "/update/update3.php?uid=..&ver=1-3-5&lng=..&os=6-1x64", the
// values percent-encoded.
std::string MakeCheckUpdateUrl(std::string_view address, const TUpdateQuery& query);

struct TUpdateFile {
  std::string Url;
  std::string Name;  // the file name it is stored under
  std::uint64_t Size = 0;
  std::string Sha256;  // 64 lower-case hex digits
};

enum class TUpdateReplyKind { CheckError, UpToDate, NewVersion };
struct TUpdateReply {
  TUpdateReplyKind Kind = TUpdateReplyKind::CheckError;
  std::string Version;  // the offered version's label
  std::vector<TUpdateFile> Files;
  std::string Error;  // why it is a check error (for the trace)
};

// Reads the reply: line 1 the newest version's label ("Qorn..."), every further
// line not blank "URL;size;sha256". Carriage returns and blanks around each line
// are dropped. A label that is not one, a file line without a size and a digest,
// a file name that is not a plain, new name, or more than UpdateReplyMaxFiles files
// make the whole reply a check error.
TUpdateReply ParseUpdateReply(std::string_view reply);

// The name a file URL is stored under: the text after its last "/" or "\".
std::string UpdateFileNameOf(std::string_view url);
// A plain file name: not empty, "." or "..", none of \ / : ? * " < > | or control
// characters, no device name (CON, NUL, COM1...), no trailing dot or blank.
bool IsPlainFileName(std::string_view name);

// "12 bytes", "1.50 Kb" from 1000 bytes, "2.35 Mb" from 1000000.
std::string UpdateSizeText(std::uint64_t bytes);
