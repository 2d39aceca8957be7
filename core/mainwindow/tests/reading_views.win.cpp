// The views a user reads on the about page and the history page ("What's new?"), as
// the screen shows them, in both shipped languages: every letter of a line stands
// where the font's own measure puts it, its ink down to the line it sits on, and
// every space between two words is a gap. Read off a screenshot of the view.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/AboutFrame.h"
#include "core/mainwindow/AboutPage.h"
#include "core/mainwindow/FrameHist.h"
#include "testing/MemoryPaint.h"
#include "testing/PumpApplication.h"
#include "testing/ScreenPixels.h"
#include "testing/WinTesting.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ink: darker than mid-grey.
bool Ink(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128;
}

// One line of text drawn by itself in the font, with where the font puts each
// letter: its cell (from its start to the next letter's) and its ink.
struct TReferenceLine {
  int Width = 0, Height = 0;
  std::vector<int> CellEnds;      // right edge of each letter's cell
  std::vector<bool> InkAt;        // row by row
  bool At(int x, int y) const { return InkAt[static_cast<std::size_t>(y) * Width + x]; }
  int CellStart(std::size_t i) const { return i == 0 ? 0 : CellEnds[i - 1]; }
};

TReferenceLine Reference(HFONT font, const std::wstring& text) {
  TReferenceLine line;
  TMemoryBitmap bitmap(1200, 40, WHITE_BRUSH);
  HGDIOBJ old = SelectObject(bitmap.DC(), font);
  SIZE size{};
  line.CellEnds.resize(text.size());
  GetTextExtentExPointW(bitmap.DC(), text.c_str(), static_cast<int>(text.size()), 0, nullptr, line.CellEnds.data(),
                        &size);
  SetBkMode(bitmap.DC(), TRANSPARENT);
  RECT r{0, 0, 1200, 40};
  DrawTextW(bitmap.DC(), text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
  line.Width = size.cx;
  line.Height = size.cy;
  for (int y = 0; y < line.Height; ++y)
    for (int x = 0; x < line.Width; ++x) line.InkAt.push_back(Ink(GetPixel(bitmap.DC(), x, y) & 0xFFFFFF));
  SelectObject(bitmap.DC(), old);
  return line;
}

// Where the view shows the line: the place where the reference's ink of its first
// words (up to the first space after sixteen letters: lines may start alike)
// matches the screen's, row for row and column for column.
std::optional<POINT> FindFirstWords(const qorn::testing::TScreenPixels& shown, const TReferenceLine& line,
                                    const std::wstring& text) {
  const std::size_t space = text.find(L' ', 16);
  const int width = space == std::wstring::npos ? line.Width : line.CellStart(space);
  for (int y = 0; y + line.Height <= shown.Height; ++y)
    for (int x = 0; x + width <= shown.Width; ++x) {
      bool same = true;
      for (int dy = 0; dy < line.Height && same; ++dy)
        for (int dx = 0; dx < width && same; ++dx) same = line.At(dx, dy) == Ink(shown.At(x + dx, y + dy));
      if (same) return POINT{x, y};
    }
  return std::nullopt;
}

// What is wrong with each letter of the line shown at `at`, one text a letter.
std::vector<std::string> LettersOffTheirPlace(const qorn::testing::TScreenPixels& shown, const TReferenceLine& line,
                                              const std::wstring& text, POINT at) {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int from = line.CellStart(i), to = line.CellEnds[i];
    const std::string letter = StringToUtf8(text.substr(0, i)) + "[" + StringToUtf8(text.substr(i, 1)) + "]";
    int shownBottom = -1, ownBottom = -1;
    bool sameColumns = true;
    for (int x = from; x < to; ++x) {
      bool shownInk = false, ownInk = false;
      for (int y = 0; y < line.Height; ++y) {
        const bool s = at.x + x < shown.Width && at.y + y < shown.Height && Ink(shown.At(at.x + x, at.y + y));
        if (s) shownBottom = std::max(shownBottom, y), shownInk = true;
        if (line.At(x, y)) ownBottom = std::max(ownBottom, y), ownInk = true;
      }
      sameColumns = sameColumns && shownInk == ownInk;
    }
    // The cells are the font's measure, which wine's drawing may pass by a column:
    // the reference's own ink in each cell is what the screen must hold there.
    if (shownBottom != ownBottom)
      faults.push_back(letter + ": its ink ends " + std::to_string(ownBottom - shownBottom) + " px above its line");
    else if (!sameColumns)
      faults.push_back(letter + (text[i] == L' ' ? ": the gap between two words is not there"
                                                 : ": drawn off its place on the line"));
  }
  return faults;
}

struct TView {
  const char* page;
  const wchar_t* language;
  std::vector<std::wstring> lines;  // single-line paragraphs of the view to read
};

struct ReadingViews : ::testing::TestWithParam<TView> {
  TLanguage language{fs::path(QORN_SOURCE_DIR) / "data" / "lang"};
  TForm* form = nullptr;
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
};

TEST_P(ReadingViews, EveryLetterStandsOnItsLineAndEverySpaceIsAGap) {
  const TView& view = GetParam();
  ASSERT_TRUE(language.SetLanguage(view.language));
  const bool russian = language.IsRusLang();
  form = CreateFormNew<TForm>(Application);
  form->SetBounds(40, 40, 900, 520);
  // The main window's font, which the pages take from its sheet.
  form->GetFont()->SetName(L"Tahoma");
  form->GetFont()->SetHeight(-11);
  TWinControl* shownView = nullptr;
  if (std::string(view.page) == "about") {
    TAboutFrame* frame = CreateFrame<TAboutFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    TPageServices services;
    services.Language = &language;
    std::wstring presses = L"0";
    services.KeyPressText = &presses;
    frame->Use(services);
    TranslateComponents(language, *frame);
    frame->Fill();
    ASSERT_EQ(frame->AboutMemo->GetText(), AboutText(russian));
    shownView = frame->AboutMemo;
  } else {
    TFrameHist* frame = CreateFrame<TFrameHist>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    TranslateComponents(language, *frame);
    // As the history page fills it: the shipped history in Russian, else the one line.
    if (russian) frame->HistoryMemo->GetLines()->LoadFromFile((fs::path(QORN_SOURCE_DIR) / "data" / "history.txt").wstring());
    else frame->HistoryMemo->GetLines()->Add(HistoryNotInEnglish);
    shownView = frame->HistoryMemo;
  }
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
  Pump(100ms);
  const std::string name = std::string(view.page) + "_view_" + StringToAnsi(view.language);
  HFONT font = shownView->GetFont()->GetHandle();
  // What is wrong with the lines as the screen shows them now (a window of another
  // test may cover the view a moment: read again until it is gone).
  std::vector<std::string> faults;
  const auto readLines = [&] {
    faults.clear();
    const qorn::testing::TScreenPixels shown =
        qorn::testing::ClientAreaPixels(shownView->GetHandle(), qorn::testing::ScreenshotDir() / (name + ".png"));
    if (shown.Width == 0) faults.push_back("the view could not be read");
    for (std::size_t i = 0; i < view.lines.size() && faults.empty(); ++i) {
      const std::wstring& text = view.lines[i];
      const TReferenceLine line = Reference(font, text);
      if (const std::optional<POINT> at = FindFirstWords(shown, line, text))
        for (const std::string& fault : LettersOffTheirPlace(shown, line, text, *at)) faults.push_back(fault);
      else
        faults.push_back(StringToUtf8(text) + ": its first words are not shown as the font draws them");
    }
    return faults.empty();
  };
  EXPECT_TRUE(PumpUntil(readLines, 5s)) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReadingViews,
    ::testing::Values(
        TView{"about", L"English",
              {L"- everyone who tested each version;", L"- the translators of the language files;",
               L"- everyone who sent feedback and donations."}},
        TView{"about", L"Russian",
              {L"- всем, кто испытывал каждую версию;", L"- переводчикам языковых файлов;",
               L"- всем, кто присылал отзывы и пожертвования."}},
        TView{"history", L"English", {HistoryNotInEnglish}},
        TView{"history", L"Russian",
              {L"- Автозапуск вместе с Windows, в том числе через планировщик заданий.",
               L"- Профили клавиш, в том числе профили для отдельных программ.",
               L"- Тест клавиш: коды и модификаторы нажимаемых клавиш и кнопок пульта."}}),
    [](const auto& info) { return std::string(info.param.page) + "_" + StringToAnsi(info.param.language); });

}  // namespace
