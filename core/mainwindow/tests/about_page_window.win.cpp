// The about page of the main window in this process, over a settings folder of its
// own: its texts in both languages, the version and build date shown whole, the
// links opened through the page's shell seam (no browser or mail program starts),
// the address on the clipboard, the tray's "About" item, and the donation button.
// ctest-lock: main-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/MainWindow.h"
#include "core/settings/SettingsFolder.h"
#include "testing/MemoryPaint.h"
#include "testing/PumpApplication.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path LangFolder = fs::path(QORN_SOURCE_DIR) / "data" / "lang";
const TAboutContacts Example{L"https://qorn.example.org/", L"Qorn", L"feedback@qorn.example.org"};

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A white memory bitmap to draw text into.
class TWhiteBitmap {
 public:
  TWhiteBitmap(int width, int height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~TWhiteBitmap() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TWhiteBitmap(const TWhiteBitmap&) = delete;
  TWhiteBitmap& operator=(const TWhiteBitmap&) = delete;
  HDC DC() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// The top row with ink of one line shown by a system edit control in that font: the
// edit lays its line out through the script engine, as the about page's memo does.
int EditInkTop(HWND parent, HFONT font, const std::wstring& text) {
  constexpr int width = 400, height = 40;
  HWND edit = CreateWindowExW(0, L"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | ES_LEFT | ES_READONLY, 0, 0, width,
                              height, parent, nullptr, nullptr, nullptr);
  if (!edit) return -2;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  TWhiteBitmap bitmap(width, height);
  SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap.DC()), PRF_CLIENT);
  int top = -1;
  for (int y = 0; y < height && top < 0; ++y)
    for (int x = 0; x < width; ++x)
      if (GetRValue(GetPixel(bitmap.DC(), x, y)) < 128) {
        top = y;
        break;
      }
  DestroyWindow(edit);
  return top;
}

struct AboutPageForm : ::testing::Test {
  qorn::testing::TempDir dir{"aboutpage"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;
  std::vector<std::wstring> opened;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    form = CreateForm<TMainForm>(Application, *program);
    ASSERT_EQ(MainForm, form);
    // The test program has no "lang" folder beside it: the shipped files are used.
    form->Language() = TLanguage(LangFolder);
    form->AboutPage().SetShellOpen([this](const std::wstring& address) { opened.push_back(address); });
  }
  void TearDown() override {
    delete form;
    SettingsFolder.clear();
  }
  void ShowAboutPage() {
    form->VyPageControl1->SetActivePage(form->TabSheet3);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
    Pump(100ms);
  }
};

TEST_F(AboutPageForm, ThePageShowsTheVersionTheDateAndTheThanksInTheLanguage) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(language));
    ASSERT_TRUE(form->SetLanguage(language));
    const bool russian = std::wstring(language) == L"Russian";
    EXPECT_EQ(form->L_AboutVer->GetCaption(), L"Qorn v1.3.5 Public Edition");
    EXPECT_EQ(form->L_BuldDate->GetCaption(), L"23.11.2015");
    EXPECT_EQ(form->L_MainVersion->GetCaption(), L"Qorn v1.3.5");
    EXPECT_EQ(form->AboutMemo->GetText(), AboutText(russian));
    EXPECT_EQ(form->B_Donate->GetCaption(), russian ? L"Пожертвование" : L"Donate");
    // No address is published: no link that leads nowhere.
    EXPECT_FALSE(form->wwww->GetVisible());
    EXPECT_FALSE(form->mail->GetVisible());
    ShowAboutPage();
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        form->GetHandle(), qorn::testing::ScreenshotDir() / ("about_page_" + StringToAnsi(language) + ".png")));
  }
}

// The columns with ink (darker than mid-grey) of text drawn in a font: as a label
// paints it into its own bounds, and alone in a bitmap with room all round.
struct TInk {
  int left = -1, right = -1;
  int Width() const { return left < 0 ? 0 : right - left + 1; }
};
TInk InkOf(HDC dc, int width, int height) {
  TInk ink;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (const COLORREF c = GetPixel(dc, x, y); GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        break;
      }
  return ink;
}
TInk PaintedInk(TLabel& label) {
  TMemoryPaint paint(&label);
  return InkOf(paint.DC(), label.GetWidth(), label.GetHeight());
}
TInk FreeInk(TLabel& label) {
  constexpr int width = 600, height = 60;
  TWhiteBitmap bitmap(width, height);
  HGDIOBJ oldFont = SelectObject(bitmap.DC(), label.GetFont()->GetHandle());
  SetBkMode(bitmap.DC(), TRANSPARENT);
  const std::wstring text = label.GetCaption();
  RECT at{20, 10, width - 20, height};
  DrawTextW(bitmap.DC(), text.c_str(), static_cast<int>(text.size()), &at, DT_SINGLELINE);
  const TInk ink = InkOf(bitmap.DC(), width, height);
  SelectObject(bitmap.DC(), oldFont);
  return ink;
}

TEST_F(AboutPageForm, TheVersionAndTheBuildDateShowWholeAtTheRightOfThePage) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(language));
    ASSERT_TRUE(form->SetLanguage(language));
    ShowAboutPage();
    for (TLabel* label : {form->L_AboutVer, form->L_BuldDate}) {
      SCOPED_TRACE(StringToAnsi(label->GetCaption()));
      const TInk shown = PaintedInk(*label), whole = FreeInk(*label);
      ASSERT_GT(whole.Width(), 0);
      EXPECT_EQ(shown.Width(), whole.Width()) << "the text is cut at the label's edge";
    }
    // The date ends where the donation button ends, as the page was laid out.
    const int inkEnd = form->L_BuldDate->GetLeft() + PaintedInk(*form->L_BuldDate).right;
    const int buttonEnd = form->B_Donate->GetLeft() + form->B_Donate->GetWidth();
    EXPECT_LE(std::abs(inkEnd - buttonEnd), 4) << inkEnd << " against " << buttonEnd;
  }
}

TEST_F(AboutPageForm, TheRussianThanksDrawNoLetterRaised) {
  // Words of letters that all stand on the line and reach the same height: shown
  // whole, no letter may be drawn above the others (a stand-in for the forms' font
  // drew one raised and misshapen after certain letters), as each shows alone.
  ASSERT_TRUE(form->SetLanguage(L"Russian"));
  ShowAboutPage();
  HFONT font = form->AboutMemo->GetFont()->GetHandle();
  struct Word {
    std::wstring text;
    const char* latin;  // for the messages
  };
  for (const auto& [word, latin] :
       {Word{L"каждую", "kazhduyu"}, Word{L"пожертвования", "pozhertvovaniya"}, Word{L"предлагал", "predlagal"}}) {
    SCOPED_TRACE(latin);
    ASSERT_NE(form->AboutMemo->GetText().find(word), std::wstring::npos);
    std::wstring apart;
    for (const wchar_t letter : word) apart += std::wstring(apart.empty() ? L"" : L" ") + letter;
    const int whole = EditInkTop(form->GetHandle(), font, word);
    const int alone = EditInkTop(form->GetHandle(), font, apart);
    ASSERT_GE(alone, 0) << "nothing drawn";
    EXPECT_EQ(whole, alone) << "a letter is drawn above the others";
  }
}

TEST_F(AboutPageForm, TheLinksOpenTheWebSiteAndAFeedbackMail) {
  ASSERT_TRUE(form->SetLanguage(L"English"));
  form->AboutPage().SetContacts(Example);
  EXPECT_TRUE(form->wwww->GetVisible());
  EXPECT_EQ(form->wwww->GetCaption(), L"https://qorn.example.org/");
  EXPECT_TRUE(form->mail->GetVisible());
  EXPECT_EQ(form->mail->GetCaption(), L"feedback@qorn.example.org");
  ShowAboutPage();
  EXPECT_TRUE(
      qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "about_page_with_links.png"));

  form->wwww->Click();
  form->EmailPopupMenuWrite->Click();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], L"https://qorn.example.org/");
  const std::wstring& mail = opened[1];
  EXPECT_TRUE(
      mail.starts_with(L"mailto:Qorn%20%3Cfeedback@qorn.example.org%3E?Subject=Message%20from%20a%20user%20of"
                       L"%20Qorn%20v1.3.5&body=Qorn%20Version:%20Qorn%20v1.3.5%0A%0AOS%20version:%20"))
      << StringToAnsi(mail);
  // A 64-bit program is never a WOW64 process.
  EXPECT_TRUE(mail.ends_with(L"%0A%0AWOW64:%200")) << StringToAnsi(mail);
}

TEST_F(AboutPageForm, CopyPutsTheFeedbackAddressOnTheClipboard) {
  form->AboutPage().SetContacts(Example);
  form->EmailPopupMenuCopy->Click();
  EXPECT_EQ(ClipboardText(form->GetHandle()), L"feedback@qorn.example.org");
  EXPECT_TRUE(opened.empty());
}

// (Showing the window is the tray's, for the application's main window: that is
// Qorn.exe's, not this test's.)
TEST_F(AboutPageForm, TheTrayAboutItemTurnsToTheAboutPage) {
  form->VyPageControl1->SetActivePage(form->TabSheet1);
  form->N8Click(nullptr);
  EXPECT_EQ(form->VyPageControl1->GetActivePage(), form->TabSheet3);
}

TEST_F(AboutPageForm, TheDonateButtonShowsTheDonationWindow) {
  DonateForm = CreateForm<TDonateForm>(Application);
  form->B_Donate->Click();
  EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(DonateForm->GetHandle()) != 0; }));
  delete DonateForm;
  DonateForm = nullptr;
}
}  // namespace
