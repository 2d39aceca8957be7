#include "displays/SkinFolder.h"

#include <fstream>
#include <iterator>

#include "vcl/PngCodec.h"
#include "vcl/System.h"

namespace Displays {

namespace {

bool ReadWhole(const std::filesystem::path& file, std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

TSkinFolder ReadSkin(const std::string& configBytes, const std::wstring& folderName,
                     const std::function<bool(const std::wstring& name, std::string& bytes)>& readPicture) {
  TSkinFolder skin;
  skin.Found = true;
  skin.Config = ParseSkinConfig(configBytes);
  if (skin.Config.Image.empty()) return skin;
  const std::wstring name = AnsiToString(skin.Config.Image);
  if (!SkinPictureNameAllowed(skin.Config.Image)) {
    skin.Problem = L"Skin " + folderName + L": the picture \"" + name + L"\" is not in the skin's folder.";
    skin.ProblemMessage = L"SkinPictureOutside";
    skin.ProblemArgs = {folderName, name};
    return skin;
  }
  std::string bytes;
  if (!readPicture(name, bytes)) {
    const std::size_t slash = name.find_last_of(L"\\/");
    const std::wstring file = slash == std::wstring::npos ? name : name.substr(slash + 1);
    skin.Problem = L"Image " + file + L" introuvable.";
    skin.ProblemMessage = L"SkinPictureMissing";
    skin.ProblemArgs = {folderName, file};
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
  if (text.empty()) return skin.Problem;
  // Each "%n" once, left to right, so a name holding "%2" stays as it is.
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - L'1');
      if (n < skin.ProblemArgs.size()) {
        out += skin.ProblemArgs[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

TSkinFolder ReadSkinFolder(const std::filesystem::path& folder) {
  std::string config;
  if (!ReadWhole(folder / "config.skin", config)) return {};
  const std::wstring folderName =
      folder.filename().empty() ? folder.parent_path().filename().wstring() : folder.filename().wstring();
  return ReadSkin(config, folderName, [&](const std::wstring& name, std::string& bytes) {
    return ReadWhole(folder / std::filesystem::path(name), bytes);
  });
}

}  // namespace Displays
