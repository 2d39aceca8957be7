#include "core/mainwindow/UpdateReply.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

std::string_view Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(Trimmed(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsDeviceName(std::string_view name) {
  // "CON.txt" names the device too: only the part before the first dot counts.
  std::string base = Lower(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr std::array<std::string_view, 4> plain = {"con", "prn", "aux", "nul"};
  if (std::find(plain.begin(), plain.end(), base) != plain.end()) return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' && base[3] <= '9';
}

TUpdateReply Error(std::string why) {
  TUpdateReply reply;
  reply.Error = std::move(why);
  return reply;
}

}  // namespace

std::optional<std::string> UpdateAddressFromFile(std::string_view contents) {
  std::vector<std::string_view> lines = Lines(contents);
  std::erase_if(lines, [](std::string_view l) { return l.empty(); });
  if (lines.size() != 1) return std::nullopt;
  const std::string_view line = lines[0];
  if (Lower(line.substr(0, 8)) != "https://" || line.size() == 8) return std::nullopt;
  if (std::any_of(line.begin(), line.end(), [](char c) { return c == ' ' || static_cast<unsigned char>(c) < 32; }))
    return std::nullopt;
  std::string address(line);
  while (address.size() > 8 && address.back() == '/') address.pop_back();
  return address;
}

std::string PercentEncode(std::string_view value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string MakeCheckUpdateUrl(std::string_view address, const TUpdateQuery& query) {
  std::string os = query.WindowsMajor > 0
                       ? std::to_string(query.WindowsMajor) + "-" + std::to_string(query.WindowsMinor)
                       : std::string("unknown");
  if (query.Is64BitWindows) os += "x64";
  return std::string(address) + "/update/update3.php?uid=" + PercentEncode(query.InstallationId) +
         "&ver=" + std::string(UpdateVersionParameter) + "&lng=" + PercentEncode(query.LanguageName) +
         "&os=" + PercentEncode(os);
}

std::string UpdateFileNameOf(std::string_view url) {
  const std::size_t slash = url.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || std::string_view("\\/:?*\"<>|").find(ch) != std::string_view::npos) return false;
  }
  if (name.back() == '.' || name.back() == ' ') return false;
  return !IsDeviceName(name);
}

TUpdateReply ParseUpdateReply(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty() || lines[0].size() <= 3 || !lines[0].starts_with("Qorn")) return Error("no version label");
  TUpdateReply reply;
  if (lines[0] == UpdateRunningVersion) {
    reply.Kind = TUpdateReplyKind::UpToDate;
    return reply;
  }
  reply.Version = std::string(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    if (reply.Files.size() == UpdateReplyMaxFiles) return Error("more than " + std::to_string(UpdateReplyMaxFiles) + " files");
    const std::size_t first = line.find(';');
    const std::size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
    if (second == std::string_view::npos || line.find(';', second + 1) != std::string_view::npos)
      return Error("line " + std::to_string(i + 1) + " is not URL;size;sha256");
    TUpdateFile file;
    file.Url = std::string(Trimmed(line.substr(0, first)));
    const std::string_view size = Trimmed(line.substr(first + 1, second - first - 1));
    const std::string_view digest = Trimmed(line.substr(second + 1));
    const auto parsed = std::from_chars(size.data(), size.data() + size.size(), file.Size);
    if (size.empty() || parsed.ec != std::errc() || parsed.ptr != size.data() + size.size())
      return Error("line " + std::to_string(i + 1) + ": no size");
    if (digest.size() != 64 || !std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return Error("line " + std::to_string(i + 1) + ": no SHA-256 digest");
    file.Sha256 = Lower(digest);
    // The digest vouches for a file over plain http too; an address of any other
    // kind (a share, a local file, FTP) is fetched by nothing here.
    const std::string scheme = Lower(std::string_view(file.Url).substr(0, 8));
    if (!scheme.starts_with("http://") && !scheme.starts_with("https://"))
      return Error("line " + std::to_string(i + 1) + ": not an http or https address");
    file.Name = UpdateFileNameOf(file.Url);
    if (file.Url.empty() || !IsPlainFileName(file.Name) || Lower(file.Name) == UpdateReplyFileName)
      return Error("line " + std::to_string(i + 1) + ": not a plain file name");
    for (const TUpdateFile& before : reply.Files)
      if (Lower(before.Name) == Lower(file.Name)) return Error("line " + std::to_string(i + 1) + ": a name twice");
    reply.Files.push_back(std::move(file));
  }
  reply.Kind = TUpdateReplyKind::NewVersion;
  return reply;
}

unsigned UpdateFileTimeLimitMs(std::uint64_t size) {
  constexpr std::uint64_t bytesPerMs = 16;  // 128 kbit/s
  return static_cast<unsigned>(std::min<std::uint64_t>(60000 + size / bytesPerMs, 0x7fffffff));
}

std::string UpdateSizeText(std::uint64_t bytes) {
  char text[64];
  if (bytes >= 1000000)
    std::snprintf(text, sizeof text, "%.2f Mb", static_cast<double>(bytes) / 1000000);
  else if (bytes >= 1000)
    std::snprintf(text, sizeof text, "%.2f Kb", static_cast<double>(bytes) / 1000);
  else
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  return text;
}
