// The parameters of the other-tools and network bindings come from profiles the user
// may edit by hand, and the licence key from whatever a program copied: any input
// reads without a fault, a key's pieces are its text without the dashes, and a name
// written reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/network/NetworkCommand.h"
#include "actions/othertools/OtherToolsCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);

  const TOtherToolsParams tools = ReadOtherToolsParams(params);
  for (char c : tools.Extension)
    if (c >= 'A' && c <= 'Z') std::abort();

  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  std::wstring joined, undashed;
  for (const std::wstring& group : KeyGroupsOf(text)) {
    if (group.empty() || group.find(L'-') != std::wstring::npos) std::abort();
    joined += group;
  }
  for (wchar_t c : text)
    if (c != L'-') undashed += c;
  if (joined != undashed) std::abort();

  const TNetworkParams net = ReadNetworkParams(params);
  if (!net.Name.empty() && net.Kind != TConnectionKind::None) {
    const std::string written = WriteNetworkParams("", net.Name, net.Kind);
    if (!written.empty()) {
      const TNetworkParams back = ReadNetworkParams(written);
      if (back.Name != net.Name || back.Kind != net.Kind) std::abort();
    }
  }
  for (int sub = 0; sub <= 5; ++sub)
    if (NetworkStepsOf(sub, (size & 1) != 0, (size & 2) != 0).size() > 2) std::abort();
  return 0;
}
