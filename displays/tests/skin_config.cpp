// "config.skin" and the skin folders of displays/tests/skins: what is read, what
// is refused (and the text the user gets), and where the labels go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/language/Language.h"
#include "displays/SkinFolder.h"
#include "testing/TempDir.h"

namespace {

using namespace Displays;

const std::filesystem::path Fixtures = std::filesystem::path(QORN_SOURCE_DIR) / "displays" / "tests" / "skins";

TEST(SkinConfig, ReadsBothSectionsAndLeavesAbsentOrBadNumbersUnset) {
  const TSkinConfig c = ParseSkinConfig(
      "[background]\r\nImage = back.png\r\nLeft=4\r\nTop= 5 \r\nRight=x\r\nBottom=-3\r\nMinWidth=+120\r\n"
      "[Labels]\r\ntitle-top=7\r\nTitle-Align=Center\r\nText-Left=12abc\r\n");
  EXPECT_EQ(c.Image, "back.png");
  EXPECT_EQ(c.Left, 4);
  EXPECT_EQ(c.Top, 5);
  EXPECT_EQ(c.Right, kSkinNotSet);
  EXPECT_EQ(c.Bottom, -3);
  EXPECT_EQ(c.MinWidth, 120);
  EXPECT_EQ(c.MinHeight, kSkinNotSet);
  EXPECT_EQ(c.Title.Top, 7);
  EXPECT_EQ(c.Title.Align, "Center");
  EXPECT_EQ(c.Text.Left, kSkinNotSet);
  EXPECT_EQ(c.Time.Right, kSkinNotSet);
  EXPECT_EQ(ParseSkinConfig("").Image, "");
}

TEST(SkinConfig, APictureNameMustStayInsideTheSkinFolder) {
  for (const char* good : {"back.png", "pictures\\back.png", "pictures/back.png", "a..b.png", ".hidden.png"})
    EXPECT_TRUE(SkinPictureNameAllowed(good)) << good;
  for (const char* bad : {"", "..\\other\\back.png", "../back.png", "pictures\\..\\..\\x.png",
                          "\\\\server\\share\\x.png", "\\Windows\\x.png", "/etc/x.png", "C:\\x.png", "C:x.png",
                          "back.png:stream", "...\\x.png", ". .\\x.png", "pictures\\\\x.png", "pictures\\"})
    EXPECT_FALSE(SkinPictureNameAllowed(bad)) << bad;
}

TEST(SkinConfig, MarginsMustBeSetAndFitThePicture) {
  TSkinConfig c;
  c.Left = c.Top = c.Right = c.Bottom = 1;
  EXPECT_EQ(SkinMarginProblem(c, 3, 3), L"");
  c.Left = c.Right = 0;
  EXPECT_EQ(SkinMarginProblem(c, 3, 3), L"") << "a margin of 0 is a skin without side pieces";
  c.Left = 2, c.Right = 2;
  EXPECT_NE(SkinMarginProblem(c, 3, 3), L"");
  c.Left = c.Right = 1, c.Bottom = 3;
  EXPECT_NE(SkinMarginProblem(c, 3, 3), L"");
  c.Bottom = kSkinNotSet;
  EXPECT_NE(SkinMarginProblem(c, 3, 3), L"");
  c.Bottom = -1;
  EXPECT_NE(SkinMarginProblem(c, 3, 3), L"");
  c.Left = c.Right = 2'000'000'000, c.Bottom = 0;
  EXPECT_NE(SkinMarginProblem(c, 3, 3), L"") << "no overflow into a fit";
}

TEST(SkinFolder, AGoodSkinGivesItsPremultipliedPicture) {
  const TSkinFolder skin = ReadSkinFolder(Fixtures / "good");
  EXPECT_TRUE(skin.Found);
  EXPECT_EQ(skin.Problem, L"");
  ASSERT_TRUE(skin.Usable());
  EXPECT_EQ(skin.Picture.width, 3);
  EXPECT_EQ(skin.Config.MinWidth, 30);
  EXPECT_TRUE(ReadSkinFolder(Fixtures / "zero_margins").Usable());
}

TEST(SkinFolder, BadSkinsAreRefusedWithTheirReason) {
  struct {
    const char* folder;
    std::wstring problem;
  } cases[] = {
      {"missing_picture", L"Image gone.png introuvable."},
      {"not_png", L"Erreur format PNG (nine.png)"},
      {"outside", L"Skin outside: the picture \"..\\good\\nine.png\" is not in the skin's folder."},
      {"wide_margins", L"Skin wide_margins: the left and right margins are wider than the picture (3 x 3)."},
      {"unset_margin", L"Skin unset_margin: the picture's margins (Left, Top, Right, Bottom) are not all set."},
  };
  for (const auto& c : cases) {
    const TSkinFolder skin = ReadSkinFolder(Fixtures / c.folder);
    EXPECT_TRUE(skin.Found) << c.folder;
    EXPECT_FALSE(skin.Usable()) << c.folder;
    EXPECT_EQ(skin.Problem, c.problem) << c.folder;
  }
  // No description: no skin, and nothing to tell.
  const TSkinFolder none = ReadSkinFolder(Fixtures / "no_such_skin");
  EXPECT_FALSE(none.Found);
  EXPECT_EQ(none.Problem, L"");
}

// A PNG's signature and header chunk, which are all the size check reads.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
  return b + std::string("\x08\x06\0\0\0", 5) + "crc!";
}

// A skin read from the bytes of its description, its picture's read answered so.
TSkinFolder ReadWithPicture(const std::string& config, const std::wstring& folderName, const std::string& picture,
                            TSkinFileRead read) {
  return ReadSkin(config, folderName, [&](const std::wstring&, std::string& bytes) {
    bytes = picture;
    return read;
  });
}

TEST(SkinFolder, RefusalsReadInTheLanguageWithTheSkinAndPictureNamed) {
  const qorn::testing::TempDir dir("skins");
  std::filesystem::create_directories(dir / "long");
  std::ofstream(dir / "long" / "config.skin", std::ios::binary) << std::string(kMaxSkinConfigBytes + 1, ';');
  const std::string picture = "[Background]\r\nImage=back.png\r\nLeft=1\r\nTop=1\r\nRight=1\r\nBottom=1\r\n";
  struct {
    TSkinFolder skin;
    std::wstring russian;
    std::wstring english;
  } cases[] = {
      {ReadSkinFolder(Fixtures / "missing_picture"), L"Скин missing_picture: картинка gone.png не найдена.",
       L"Skin missing_picture: the picture gone.png is missing."},
      {ReadSkinFolder(Fixtures / "not_png"), L"Скин not_png: картинка nine.png не является читаемым файлом PNG.",
       L"Skin not_png: the picture nine.png is not a PNG picture that can be read."},
      {ReadSkinFolder(Fixtures / "outside"),
       L"Скин outside: картинка \"..\\good\\nine.png\" находится не в папке скина.",
       L"Skin outside: the picture \"..\\good\\nine.png\" is not in the skin's folder."},
      {ReadSkinFolder(Fixtures / "wide_margins"),
       L"Скин wide_margins: поля картинки (Left, Top, Right, Bottom) не подходят к её размеру (3 x 3).",
       L"Skin wide_margins: the picture's margins (Left, Top, Right, Bottom) do not fit its picture (3 x 3)."},
      {ReadSkin("[Labels]\r\nTime-Right=2147483647\r\n", L"places", {}),
       L"Скин places: Time-Right равно 2147483647, это дальше 4096 пикселей в любую сторону.",
       L"Skin places: Time-Right is 2147483647, beyond 4096 pixels either way."},
      {ReadSkin("[Background]\r\nMinHeight=-300\r\n", L"negative", {}),
       L"Скин negative: MinHeight равно -300, меньше нуля.", L"Skin negative: MinHeight is -300, less than nothing."},
      {ReadWithPicture(picture, L"big", "", TSkinFileRead::sfrTooLarge),
       L"Скин big: картинка back.png слишком велика (больше 8 МБ).",
       L"Skin big: the picture back.png is too large (more than 8 MB)."},
      {ReadWithPicture(picture, L"big", PngHeader(16384, 16384), TSkinFileRead::sfrRead),
       L"Скин big: картинка back.png слишком велика (16384 х 16384; не больше 2048 х 2048).",
       L"Skin big: the picture back.png is too large (16384 x 16384; at most 2048 x 2048)."},
      {ReadSkinFolder(dir / "long"), L"Скин long: файл config.skin слишком велик (больше 64 КБ).",
       L"Skin long: config.skin is too large (more than 64 KB)."},
  };
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  const auto message = [&](const std::wstring& name) { return language.GetLngMessage(name); };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.english));
    EXPECT_TRUE(c.skin.Found);
    EXPECT_FALSE(c.skin.Usable());
    ASSERT_TRUE(language.SetLanguage(L"Russian"));
    EXPECT_EQ(SkinProblemText(c.skin, message), c.russian);
    ASSERT_TRUE(language.SetLanguage(L"English"));
    EXPECT_EQ(SkinProblemText(c.skin, message), c.english);
    EXPECT_EQ(SkinProblemText(c.skin, {}), c.skin.Problem) << "without a language, the built-in text";
  }
}

TEST(SkinLayout, LabelsGoWhereTheKeysSayAndThePopupFitsTheBody) {
  const TSkinConfig c = ReadSkinFolder(Fixtures / "good").Config;
  TSkinLayout l;
  l.Width = 200, l.Height = 90;
  l.Title = {1, 1, 50, 14};
  l.Pos = {1, 1, 40, 12};
  l.Time = {1, 1, 30, 12};
  l.Text = {1, 1, 120, 40};
  l.TrackBar.Height = 11;
  l.VolumeBar.Height = 36;
  const TSkinLayout out = LayoutSkinLabels(c, l);
  EXPECT_EQ(out.Title.Top, 4);
  EXPECT_EQ(out.Title.Left, 200 - 10) << "Title-Right puts the left edge that far from the right";
  EXPECT_EQ(out.Pos.Left, 6);
  EXPECT_EQ(out.Pos.Top, 90 - 12);
  EXPECT_EQ(out.Text.Left, 5);
  EXPECT_EQ(out.Text.Top, 8);
  EXPECT_EQ(out.Width, 120 + 1 + 5);
  EXPECT_EQ(out.Height, 40 + 1 + 8);
  EXPECT_EQ(out.Time.Left + out.Time.Width, out.Width - 10) << "Time-Right puts the right edge that far in";
  EXPECT_EQ(out.Time.Top, 4);
  EXPECT_EQ(out.TrackBar.Left, 3);
  EXPECT_EQ(out.TrackBar.Top, out.Height - 1 - 11 - 2);
  EXPECT_EQ(out.TrackBar.Width, out.Width - 2 - 4);
  EXPECT_EQ(out.VolumeBar.Top, out.Height - 1 - 36 - 2);

  // A small body: the minimum size.
  l.Text = {0, 0, 5, 5};
  const TSkinLayout small = LayoutSkinLabels(c, l);
  EXPECT_EQ(small.Width, 30);
  EXPECT_EQ(small.Height, 20);
}

TEST(SkinLayout, KeysNotSetNeverMakeThePopupSmallerThanItsBody) {
  TSkinConfig c;  // nothing set
  TSkinLayout l;
  l.Width = 100, l.Height = 50;
  l.Title = {7, 8, 10, 10};
  l.Text = {3, 4, 60, 20};
  const TSkinLayout out = LayoutSkinLabels(c, l);
  EXPECT_EQ(out.Title.Left, 7);
  EXPECT_EQ(out.Title.Top, 8);
  EXPECT_EQ(out.Width, 60);
  EXPECT_EQ(out.Height, 20);

  // Margins larger than the body: the popup holds at least the picture's border.
  c.Left = c.Right = 40, c.Top = c.Bottom = 30;
  const TSkinLayout framed = LayoutSkinLabels(c, l);
  EXPECT_GE(framed.Width, 80);
  EXPECT_GE(framed.Height, 60);
}

TEST(SkinLayout, MinimumSizesBeyondTheWorkAreaAreCutToItAndHugeBodiesToo) {
  TSkinConfig c;
  c.Left = c.Right = 12, c.Top = 28, c.Bottom = 12;
  TSkinLayout l;
  l.Width = 286, l.Height = 100;
  l.MaxWidth = 1280, l.MaxHeight = 1000;
  for (const int minimum : {2147483647, 100000, 16000}) {
    c.MinWidth = c.MinHeight = minimum;
    const TSkinLayout out = LayoutSkinLabels(c, l);
    EXPECT_EQ(out.Width, 1280) << minimum;
    EXPECT_EQ(out.Height, 1000) << minimum;
  }
  // A body wider than any work area, with the largest place the checks let through.
  c.MinWidth = c.MinHeight = kSkinNotSet;
  c.Text.Left = c.Text.Top = kMaxSkinPopupSide;
  l.Text = {0, 0, 2147483647 - 10, 2147483647 - 10};
  l.MaxWidth = l.MaxHeight = 100000;
  const TSkinLayout out = LayoutSkinLabels(c, l);
  EXPECT_EQ(out.Width, kMaxSkinPopupSide) << "the fixed cap, whatever the work area";
  EXPECT_EQ(out.Height, kMaxSkinPopupSide);
}

TEST(SkinFolder, NumbersThatWouldOverflowAndPicturesTooLargeAreRefusedWithTheSkinsName) {
  const std::string margins = "[Background]\r\nImage=back.png\r\nLeft=1\r\nTop=1\r\nRight=1\r\nBottom=1\r\n";
  struct {
    std::string config;
    std::string picture;
    TSkinFileRead read;
    std::wstring problem;
  } cases[] = {
      {margins + "[Labels]\r\nTitle-Right=2147483647\r\n", PngHeader(3, 3), TSkinFileRead::sfrRead,
       L"Skin s: Title-Right is 2147483647, beyond 4096 pixels either way."},
      {margins + "[Labels]\r\nText-Top=-4097\r\n", PngHeader(3, 3), TSkinFileRead::sfrRead,
       L"Skin s: Text-Top is -4097, beyond 4096 pixels either way."},
      {margins + "MinHeight=-1\r\n", PngHeader(3, 3), TSkinFileRead::sfrRead,
       L"Skin s: MinHeight is -1, less than nothing."},
      {margins, PngHeader(16384, 16384), TSkinFileRead::sfrRead,
       L"Skin s: the picture back.png is too large (16384 x 16384; at most 2048 x 2048)."},
      {margins, PngHeader(3, 2049), TSkinFileRead::sfrRead,
       L"Skin s: the picture back.png is too large (3 x 2049; at most 2048 x 2048)."},
      {margins, "", TSkinFileRead::sfrTooLarge, L"Skin s: the picture back.png is too large (more than 8 MB)."},
  };
  for (const auto& c : cases) {
    const TSkinFolder skin = ReadWithPicture(c.config, L"s", c.picture, c.read);
    EXPECT_EQ(skin.Problem, c.problem) << c.config;
    EXPECT_FALSE(skin.Usable());
  }
  // Places and minimums within the bounds are kept (a label may sit left of or above the popup).
  const TSkinFolder fine =
      ReadWithPicture(margins + "MinWidth=0\r\n[Labels]\r\nTitle-Left=-4096\r\nTime-Right=4096\r\n", L"s", "not a png",
                      TSkinFileRead::sfrRead);
  EXPECT_EQ(fine.Problem, L"Erreur format PNG (back.png)") << "only the picture is wrong";
}

}  // namespace
