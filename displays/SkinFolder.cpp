#include "displays/SkinFolder.h"

#include <fstream>

#include "displays/MessageArguments.h"

#include "vcl/PngCodec.h"
#include "vcl/System.h"

namespace Displays {

namespace {

TSkinFileRead ReadWhole(const std::filesystem::path& file, std::uintmax_t limit, std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return TSkinFileRead::sfrMissing;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return TSkinFileRead::sfrMissing;
  if (size > limit) return TSkinFileRead::sfrTooLarge;
  std::ifstream in(file, std::ios::binary);
  if (!in) return TSkinFileRead::sfrMissing;
  bytes.resize(static_cast<std::size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // A file that shrank meanwhile is read as far as it goes.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return TSkinFileRead::sfrRead;
}

std::wstring FileNameOf(const std::wstring& name) {
  const std::size_t slash = name.find_last_of(L"\\/");
  return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

}  // namespace

bool PngHeaderSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height) {
  // The signature, then the header chunk: its length (13), "IHDR", width, height.
  static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
  width = BigEndian32(bytes, 16);
  height = BigEndian32(bytes, 20);
  return true;
}

TSkinFolder ReadSkin(const std::string& configBytes, const std::wstring& folderName,
                     const std::function<TSkinFileRead(const std::wstring& name, std::string& bytes)>& readPicture) {
  TSkinFolder skin;
  skin.Found = true;
  skin.Config = ParseSkinConfig(configBytes);
  if (const TSkinNumberProblem numbers = SkinNumberProblem(skin.Config); !numbers.Key.empty()) {
    skin.Problem = L"Skin " + folderName + L": " + numbers.Text() + L".";
    skin.ProblemMessage = numbers.NegativeMinimum ? L"SkinMinimumNegative" : L"SkinPlaceBeyond";
    skin.ProblemArgs = {folderName, numbers.Key, std::to_wstring(numbers.Value)};
    if (!numbers.NegativeMinimum) skin.ProblemArgs.push_back(std::to_wstring(kMaxSkinPopupSide));
    return skin;
  }
  if (skin.Config.Image.empty()) return skin;
  const std::wstring name = AnsiToString(skin.Config.Image);
  if (!SkinPictureNameAllowed(skin.Config.Image)) {
    skin.Problem = L"Skin " + folderName + L": the picture \"" + name + L"\" is not in the skin's folder.";
    skin.ProblemMessage = L"SkinPictureOutside";
    skin.ProblemArgs = {folderName, name};
    return skin;
  }
  std::string bytes;
  switch (readPicture(name, bytes)) {
    case TSkinFileRead::sfrRead: break;
    case TSkinFileRead::sfrMissing: {
      const std::wstring file = FileNameOf(name);
      skin.Problem = L"Image " + file + L" introuvable.";
      skin.ProblemMessage = L"SkinPictureMissing";
      skin.ProblemArgs = {folderName, file};
      return skin;
    }
    case TSkinFileRead::sfrTooLarge: {
      const std::wstring most = std::to_wstring(kMaxSkinPictureBytes / (1024 * 1024));
      skin.Problem = L"Skin " + folderName + L": the picture " + name + L" is too large (more than " + most + L" MB).";
      skin.ProblemMessage = L"SkinPictureTooLarge";
      skin.ProblemArgs = {folderName, name, most};
      return skin;
    }
  }
  std::uint32_t width = 0, height = 0;
  if (PngHeaderSize(bytes, width, height) && (width > kMaxSkinPictureSide || height > kMaxSkinPictureSide)) {
    const std::wstring most = std::to_wstring(kMaxSkinPictureSide);
    skin.Problem = L"Skin " + folderName + L": the picture " + name + L" is too large (" + std::to_wstring(width) +
                   L" x " + std::to_wstring(height) + L"; at most " + most + L" x " + most + L").";
    skin.ProblemMessage = L"SkinPictureSize";
    skin.ProblemArgs = {folderName, name, std::to_wstring(width), std::to_wstring(height), most};
    return skin;
  }
  PixelBuffer straight;
  try {
    straight = DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).toPixels();
  } catch (const EInvalidGraphic&) {
    skin.Problem = L"Erreur format PNG (" + name + L")";
    skin.ProblemMessage = L"SkinPictureNotPng";
    skin.ProblemArgs = {folderName, name};
    return skin;
  }
  const std::wstring margins = SkinMarginProblem(skin.Config, straight.width, straight.height);
  if (!margins.empty()) {
    skin.Problem = L"Skin " + folderName + L": " + margins + L".";
    skin.ProblemMessage = L"SkinMargins";
    skin.ProblemArgs = {folderName, std::to_wstring(straight.width) + L" x " + std::to_wstring(straight.height)};
    return skin;
  }
  skin.Picture = SkinPictureFromStraight(straight);
  return skin;
}

std::wstring SkinProblemText(const TSkinFolder& skin, const std::function<std::wstring(const std::wstring&)>& message) {
  std::wstring text = skin.ProblemMessage.empty() || !message ? std::wstring() : message(skin.ProblemMessage);
  return text.empty() ? skin.Problem : FillMessageArguments(text, skin.ProblemArgs);
}

TSkinFolder ReadSkinFolder(const std::filesystem::path& folder) {
  const std::wstring folderName =
      folder.filename().empty() ? folder.parent_path().filename().wstring() : folder.filename().wstring();
  std::string config;
  switch (ReadWhole(folder / "config.skin", kMaxSkinConfigBytes, config)) {
    case TSkinFileRead::sfrRead: break;
    case TSkinFileRead::sfrMissing: return {};
    case TSkinFileRead::sfrTooLarge: {
      TSkinFolder refused;
      refused.Found = true;
      const std::wstring most = std::to_wstring(kMaxSkinConfigBytes / 1024);
      refused.Problem = L"Skin " + folderName + L": config.skin is too large (more than " + most + L" KB).";
      refused.ProblemMessage = L"SkinConfigTooLarge";
      refused.ProblemArgs = {folderName, most};
      return refused;
    }
  }
  return ReadSkin(config, folderName, [&](const std::wstring& name, std::string& bytes) {
    return ReadWhole(folder / std::filesystem::path(name), kMaxSkinPictureBytes, bytes);
  });
}

}  // namespace Displays
