// The first run's language chooser as a user meets it: language files and flags
// in a folder of the test, the window shown modally and answered by messages (a
// click on a row, the OK button, the close box), its rows read from the list box.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/language/LngSelectForm.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/PngCodec.h"
#include "vcl/Win.h"

namespace {

using qorn::testing::TempDir;
using qorn::testing::WriteFileBytes;

// What the test does once the modal window is up, from a timer of its own loop.
std::function<void()> whileOpen;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::move(whileOpen);
  whileOpen = nullptr;
  if (action) action();
}
// A window the test failed to answer ends the loop instead of hanging the run.
TLngSelectForm* guarded = nullptr;
void CALLBACK AbortChooser(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  ADD_FAILURE() << "the chooser was still open";
  if (guarded) guarded->SetModalResult(mrAbort);
  // A chooser made by ChooseFirstRunLanguage: close whatever is there.
  if (HWND w = FindWindowW(L"TLngSelectForm", nullptr)) PostMessageW(w, WM_CLOSE, 0, 0);
}

std::string Flag(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  PngImageData image = PngImageData::Blank(PngColorType::RGB, 22, 14);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = b;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = r;
  }
  const auto bytes = EncodePng(image);
  return std::string(bytes.begin(), bytes.end());
}

std::string LngFile(const char* id, const char* language, const char* translated, const char* version) {
  return std::string("LngCodePage=1252\r\nLngID=") + id + "\r\nLanguage=" + language + "\r\nLngTranslated=" +
         translated + "\r\nLngVersion=" + version + "\r\n";
}

// English, German and Russian with flags; Klingon (between them by name) without one.
struct LanguageChooser : ::testing::Test {
  TempDir dir{"lngchooser"};
  void SetUp() override {
    WriteFileBytes(dir / "English.lng", LngFile("1033", "English", "Translated by the team", "Version 1.3.5"));
    WriteFileBytes(dir / "German.lng", LngFile("1031", "Deutsch", "Von einem Freund", "Version 1.3.4"));
    WriteFileBytes(dir / "Klingon.lng", LngFile("0", "tlhIngan Hol", "-", "-"));
    WriteFileBytes(dir / "Russian.lng",
                   "LngCodePage=1251\r\nLngID=1049\r\nLanguage=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n"
                   "LngTranslated=\xC0\xE2\xF2\xEE\xF0\r\nLngVersion=1.3.5\r\n");
    WriteFileBytes(dir / "English.png", Flag(20, 40, 160));
    WriteFileBytes(dir / "German.png", Flag(220, 180, 0));
    WriteFileBytes(dir / "Russian.png", Flag(200, 30, 30));
  }

  // Shows the window over these languages, runs `action` once it is up, and gives
  // the name of the language its answer names.
  std::wstring Choose(std::int32_t ui, bool russian, std::function<void(TLngSelectForm&)> action) {
    std::unique_ptr<TLngSelectForm> form(CreateForm<TLngSelectForm>(nullptr));
    form->Prepare(LanguageCandidates(dir.path()), ui, russian);
    whileOpen = [&] { action(*form); };
    guarded = form.get();
    SetTimer(nullptr, 0, 50, RunWhileOpen);
    const UINT_PTR guard = SetTimer(nullptr, 0, 15'000, AbortChooser);
    const TModalResult result = form->ShowModal();
    KillTimer(nullptr, guard);
    guarded = nullptr;
    const auto language = form->LanguageOfResult(result);
    return language ? form->Languages()[*language].Name : L"(none)";
  }
};

HWND List(TLngSelectForm& form) { return form.LbxImages->GetHandle(); }

// The language names the rows stand for, by the rows' own data in the window.
std::vector<std::wstring> RowLanguages(TLngSelectForm& form) {
  std::vector<std::wstring> names;
  const LRESULT count = SendMessageW(List(form), LB_GETCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    const LRESULT index = SendMessageW(List(form), LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    names.push_back(index >= 0 && std::size_t(index) < form.Languages().size() ? form.Languages()[index].Name
                                                                                : L"?");
  }
  return names;
}

void ClickRow(TLngSelectForm& form, int row) {
  RECT r{};
  ASSERT_NE(SendMessageW(List(form), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)), LB_ERR);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(List(form), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(List(form), WM_LBUTTONUP, 0, at);
}

TEST_F(LanguageChooser, TheUsersLanguageComesFirstAndALanguageWithoutFlagHasNoRow) {
  struct Case {
    std::int32_t ui;
    bool russian;
    std::vector<std::wstring> rows;
    std::wstring caption;
  };
  const Case cases[] = {
      {1031, false, {L"German", L"English", L"Russian"}, L"Select Language"},
      // Ukrainian: no file declares it, the Russian family takes Russian.
      {1058, true, {L"Russian", L"German", L"English"}, L"Выберите язык"},
      {1036, false, {L"English", L"German", L"Russian"}, L"Select Language"},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> rows;
    std::wstring caption;
    LRESULT selected = -2;
    const std::wstring chosen = Choose(c.ui, c.russian, [&](TLngSelectForm& form) {
      rows = RowLanguages(form);
      selected = SendMessageW(List(form), LB_GETCURSEL, 0, 0);
      wchar_t text[64] = {};
      GetWindowTextW(form.GetHandle(), text, 64);
      caption = text;
      SendMessageW(form.btnOK->GetHandle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(rows, c.rows) << c.ui;
    EXPECT_EQ(selected, 0) << c.ui;
    EXPECT_EQ(caption, c.caption) << c.ui;
    EXPECT_EQ(chosen, c.rows.front()) << "OK takes the selected first row; ui " << c.ui;
  }
}

TEST_F(LanguageChooser, EachRowAnswersItsOwnLanguage) {
  // Klingon, without a flag, lies between English and Russian: a row index taken for
  // the language's index would answer Klingon for the Russian row.
  for (int row = 0; row < 3; ++row) {
    std::wstring rowLanguage;
    const std::wstring chosen = Choose(1033, false, [&](TLngSelectForm& form) {
      ClickRow(form, row);
      rowLanguage = RowLanguages(form).at(row);
      EXPECT_EQ(SendMessageW(List(form), LB_GETCURSEL, 0, 0), row);
      SendMessageW(form.btnOK->GetHandle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(chosen, rowLanguage) << "row " << row;
  }
}

TEST_F(LanguageChooser, TheCloseBoxAnswersTheSelectedLanguage) {
  const std::wstring chosen = Choose(1033, false, [&](TLngSelectForm& form) {
    ClickRow(form, 1);
    PostMessageW(form.GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(chosen, L"German");
}

TEST_F(LanguageChooser, LooksFinished) {
  Choose(1031, false, [&](TLngSelectForm& form) {
    ClickRow(form, 2);
    qorn::testing::BringToFront(form.GetHandle());
    RedrawWindow(form.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form.GetHandle(), qorn::testing::ScreenshotDir() / "language_chooser.png"));
    SendMessageW(form.btnOK->GetHandle(), BM_CLICK, 0, 0);
  });
}

TEST_F(LanguageChooser, ScalesToTheScreenDpi) {
  TScreenDpi dpi{120, 144};
  TLngSelectForm::DpiOverride = &dpi;
  std::unique_ptr<TLngSelectForm> scaled(CreateForm<TLngSelectForm>(nullptr));
  TLngSelectForm::DpiOverride = nullptr;
  std::unique_ptr<TLngSelectForm> plain(CreateForm<TLngSelectForm>(nullptr));
  EXPECT_EQ(scaled->GetWidth(), dpi.ScaleX(plain->GetWidth()));
  EXPECT_EQ(scaled->GetHeight(), dpi.ScaleY(plain->GetHeight()));
}

TEST(FirstRunLanguageChoice, WithoutAnyFlagNoWindowAndThePreselectedLanguage) {
  TempDir dir{"lngnoflag"};
  WriteFileBytes(dir / "English.lng", LngFile("1033", "English", "-", "-"));
  WriteFileBytes(dir / "German.lng", LngFile("1031", "Deutsch", "-", "-"));
  // Were a window shown, it would be closed by the guard and the test would fail.
  const UINT_PTR guard = SetTimer(nullptr, 0, 15'000, AbortChooser);
  EXPECT_EQ(ChooseFirstRunLanguage(dir.path(), 1031, false), L"German");
  EXPECT_EQ(ChooseFirstRunLanguage(dir.path(), 1049, true), L"English") << "no Russian file: the first";
  EXPECT_EQ(ChooseFirstRunLanguage(dir / "missing", 1049, true), L"Russian");
  KillTimer(nullptr, guard);
}

TEST(FirstRunLanguageChoice, WithFlagsTheUserAnswers) {
  TempDir dir{"lngflag"};
  WriteFileBytes(dir / "English.lng", LngFile("1033", "English", "-", "-"));
  WriteFileBytes(dir / "Russian.lng", LngFile("1049", "Russian", "-", "-"));
  WriteFileBytes(dir / "English.png", Flag(20, 40, 160));
  WriteFileBytes(dir / "Russian.png", Flag(200, 30, 30));
  whileOpen = [] {
    HWND w = FindWindowW(L"TLngSelectForm", nullptr);
    ASSERT_NE(w, nullptr);
    HWND list = FindWindowExW(w, nullptr, L"TListBox", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    PostMessageW(w, WM_CLOSE, 0, 0);
  };
  SetTimer(nullptr, 0, 50, RunWhileOpen);
  const UINT_PTR guard = SetTimer(nullptr, 0, 15'000, AbortChooser);
  EXPECT_EQ(ChooseFirstRunLanguage(dir.path(), 1033, false), L"Russian");
  KillTimer(nullptr, guard);
}

}  // namespace
