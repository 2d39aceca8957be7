// Reading a popup skin from its folder: "config.skin", then its picture, decoded
// with the skin's alpha rule. A skin that cannot be drawn is refused whole, with
// the text the user is told; the popup then shows without a skin.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "displays/SkinConfig.h"
#include "vcl/PixelBuffer.h"

namespace Displays {

// A skin's files are small: anything larger is refused before it is read whole.
constexpr std::uintmax_t kMaxSkinConfigBytes = 64 * 1024;
constexpr std::uintmax_t kMaxSkinPictureBytes = 8 * 1024 * 1024;
// A popup picture is cut into nine pieces and stretched: a few hundred pixels a
// side is plenty. Larger ones are refused from their header, before any decoding.
constexpr int kMaxSkinPictureSide = 2048;

// How reading a file of the skin went.
enum class TSkinFileRead { sfrRead, sfrMissing, sfrTooLarge };

struct TSkinFolder {
  bool Found = false;  // the folder has a "config.skin"
  TSkinConfig Config;
  PixelBuffer Picture;   // premultiplied; empty when refused or without a picture
  std::wstring Problem;  // why the skin was refused; empty when it was not
  // The same in the language: the message's name ("Msg." + name) and what fills its
  // "%1", "%2"; empty when the skin was not refused.
  std::wstring ProblemMessage;
  std::vector<std::wstring> ProblemArgs;
  bool Usable() const { return !Picture.empty(); }
};

TSkinFolder ReadSkinFolder(const std::filesystem::path& folder);
// The same from the bytes of "config.skin" and of the picture (the picture is
// asked for only when the description names an acceptable one).
TSkinFolder ReadSkin(const std::string& configBytes, const std::wstring& folderName,
                     const std::function<TSkinFileRead(const std::wstring& name, std::string& bytes)>& readPicture);

// The width and height a PNG's header gives, or false when it has none.
bool PngHeaderSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height);

// The refusal as the user reads it: the language's message when text gives one for
// its name (text returns '' otherwise), else the built-in English text.
std::wstring SkinProblemText(const TSkinFolder& skin, const std::function<std::wstring(const std::wstring&)>& message);

}  // namespace Displays
