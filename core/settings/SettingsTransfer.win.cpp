#include "core/settings/SettingsTransfer.h"
#include "vcl/Win.h"

// The archive holds names in the system code page (as the program always wrote
// them); a name that code page cannot hold is refused instead of written as '?'s.
TArchivePathCodec SystemArchivePathCodec() {
  TArchivePathCodec codec;
  codec.ToArchive = [](const std::filesystem::path& p) -> std::optional<std::string> {
    std::wstring wide = p.wstring();
    for (auto& c : wide)
      if (c == L'/') c = L'\\';
    if (wide.empty()) return std::string();
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                      0, nullptr, &lossy);
    if (n <= 0 || lossy) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, &lossy);
    if (lossy) return std::nullopt;
    return out;
  };
  codec.FromArchive = [](std::string_view s) -> std::optional<std::filesystem::path> {
    if (s.empty()) return std::filesystem::path();
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), out.data(), n);
    return std::filesystem::path(out);
  };
  return codec;
}
