// The about page on its own, in a form of the test's: its texts in both languages,
// the version and build date shown whole, the links opened through the page's
// shell seam (no browser or mail program starts), the address on the clipboard,
// the key-press counter and its reset, and the donation button.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "actions/tests/ActionTarget.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/AboutFrame.h"
#include "core/mainwindow/DonateForm.h"
#include "testing/HangingClipboardOwner.h"
#include "testing/MemoryPaint.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clipboard.h"
#include "vcl/Dialogs.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const TAboutContacts Example{L"https://qorn.example.org/", L"Qorn", L"feedback@qorn.example.org"};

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
  TMemoryBitmap bitmap(width, height, WHITE_BRUSH);
  HGDIOBJ oldFont = SelectObject(bitmap.DC(), label.GetFont()->GetHandle());
  SetBkMode(bitmap.DC(), TRANSPARENT);
  const std::wstring text = label.GetCaption();
  RECT at{20, 10, width - 20, height};
  DrawTextW(bitmap.DC(), text.c_str(), static_cast<int>(text.size()), &at, DT_SINGLELINE);
  const TInk ink = InkOf(bitmap.DC(), width, height);
  SelectObject(bitmap.DC(), oldFont);
  return ink;
}

// Every message box answered with Cancel, its text kept.
struct TCancelledMessages : qorn::testing::TRecordedMessages {
  int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned flags) override {
    TRecordedMessages::MessageBox(owner, text, caption, flags);
    return IDCANCEL;
  }
};

struct AboutFrameOnItsOwn : ::testing::Test {
  TLanguage language{fs::path(QORN_SOURCE_DIR) / "data" / "lang"};
  std::wstring keyPresses = L"1.234.567";
  int resets = 0;
  std::vector<std::wstring> opened;
  TForm* form = nullptr;
  TAboutFrame* frame = nullptr;  // the form's

  void SetUp() override {
    ASSERT_TRUE(language.SetLanguage(L"English"));
    form = CreateFormNew<TForm>(Application);
    form->SetCaption(L"About page");
    form->SetBounds(40, 40, 900, 520);
    // The main window's font, which the page takes from its sheet.
    form->GetFont()->SetName(L"Tahoma");
    form->GetFont()->SetHeight(-11);
    frame = CreateFrame<TAboutFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->SetShellOpen([this](const std::wstring& address) { opened.push_back(address); });
    TPageServices services;
    services.Language = &language;
    services.KeyPressText = &keyPresses;
    services.ResetKeyPressCount = [this] {
      ++resets;
      keyPresses = L"0";
    };
    frame->Use(services);
    // As the main window does once its settings are read.
    TranslateComponents(language, *frame);
    frame->Fill();
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  // As the main window changes the language: the captions, then the texts the page words.
  void SwitchTo(const wchar_t* name) {
    ASSERT_TRUE(language.SetLanguage(name));
    TranslateComponents(language, *frame);
    frame->Fill();
  }
  void Show() {
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
    Pump(100ms);
  }
};

TEST_F(AboutFrameOnItsOwn, ShowsTheVersionTheDateTheTranslatorAndTheThanksInTheLanguage) {
  for (const wchar_t* name : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(name));
    SwitchTo(name);
    const bool russian = std::wstring(name) == L"Russian";
    EXPECT_EQ(frame->L_AboutVer->GetCaption(), L"Qorn v1.3.5 Public Edition");
    EXPECT_EQ(frame->L_BuldDate->GetCaption(), L"23.11.2015");
    EXPECT_EQ(frame->L_MainVersion->GetCaption(), L"Qorn v1.3.5");
    EXPECT_EQ(frame->TranslateInfoLabel->GetCaption(), language.TranslatorInfo());
    EXPECT_FALSE(language.TranslatorInfo().empty());
    EXPECT_EQ(frame->AboutMemo->GetText(), AboutText(russian));
    EXPECT_EQ(frame->B_Donate->GetCaption(), russian ? L"Пожертвование" : L"Donate");
    EXPECT_EQ(frame->VyLabel4->GetCaption(), russian ? L"Всего нажатий:" : L"Total key presses:");
    EXPECT_EQ(frame->Label_clicks->GetCaption(), L"1.234.567") << "translating leaves the count";
    EXPECT_EQ(frame->EmailPopupMenuCopy->GetCaption(), language.GetLngString(L"MainForm.EmailPopupMenuCopy", L"?"));
    // No address is published: no link that leads nowhere.
    EXPECT_FALSE(frame->wwww->GetVisible());
    EXPECT_FALSE(frame->mail->GetVisible());
    Show();
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        form->GetHandle(), qorn::testing::ScreenshotDir() / ("about_frame_" + StringToAnsi(name) + ".png")));
  }
}

TEST_F(AboutFrameOnItsOwn, TheVersionAndTheBuildDateShowWholeAtTheRightOfThePage) {
  for (const wchar_t* name : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(name));
    SwitchTo(name);
    Show();
    for (TLabel* label : {frame->L_AboutVer, frame->L_BuldDate}) {
      SCOPED_TRACE(StringToAnsi(label->GetCaption()));
      const TInk shown = PaintedInk(*label), whole = FreeInk(*label);
      ASSERT_GT(whole.Width(), 0);
      EXPECT_EQ(shown.Width(), whole.Width()) << "the text is cut at the label's edge";
    }
    // The date ends where the donation button ends, as the page was laid out.
    const int inkEnd = frame->L_BuldDate->GetLeft() + PaintedInk(*frame->L_BuldDate).right;
    const int buttonEnd = frame->B_Donate->GetLeft() + frame->B_Donate->GetWidth();
    EXPECT_LE(std::abs(inkEnd - buttonEnd), 4) << inkEnd << " against " << buttonEnd;
  }
}

TEST_F(AboutFrameOnItsOwn, TheLinksOpenTheWebSiteAndAFeedbackMail) {
  frame->SetContacts(Example);
  EXPECT_TRUE(frame->wwww->GetVisible());
  EXPECT_EQ(frame->wwww->GetCaption(), L"https://qorn.example.org/");
  EXPECT_TRUE(frame->mail->GetVisible());
  EXPECT_EQ(frame->mail->GetCaption(), L"feedback@qorn.example.org");
  Show();
  EXPECT_TRUE(
      qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "about_frame_with_links.png"));

  frame->wwww->Click();
  frame->EmailPopupMenuWrite->Click();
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

TEST_F(AboutFrameOnItsOwn, CopyPutsTheFeedbackAddressOnTheClipboard) {
  ASSERT_TRUE(WriteClipboardText(L"copied before"));
  frame->SetContacts(Example);
  frame->EmailPopupMenuCopy->Click();
  EXPECT_TRUE(PumpUntil([&] { return !frame->CopyingMailAddress(); }, 10s));
  EXPECT_EQ(ReadClipboardText(), L"feedback@qorn.example.org");
  EXPECT_TRUE(opened.empty());
}

// The clipboard's owner hangs (asked for what it copied): the copy waits for it
// aside (the system gives up on it after a while) and the page goes on at once; once
// the copy ended, while the owner still hangs, a paste in another program gets the
// address. (Under wine a reading given up, waiting for the owner, holds every other
// reading of its process until the owner wakes, and the owner, once awake, still
// hands its text over into the clipboard: the paste is another program's, made before
// the owner wakes, which its log then shows.)
TEST_F(AboutFrameOnItsOwn, CopyWaitsForAClipboardOwnerThatHangsAside) {
  qorn::testing::TempDir dir{"about_copy"};
  qorn::testing::TActionTarget paster(dir / "target.log", {}, L"--edits 1");
  ASSERT_TRUE(paster.Started());
  const HWND edit = GetDlgItem(paster.Window(), 101);
  ASSERT_NE(edit, nullptr);
  const fs::path log = dir / "owner.log";
  auto owner = qorn::testing::StartHangingClipboardOwner(L"copied 30000 \"" + log.wstring() + L"\"");
  ASSERT_TRUE(owner) << "the owner never copied";
  TClipboardSnapshot asking;
  asking.Take(nullptr);
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return qorn::testing::ReadFileBytes(log) == "asked\n"; }, 10s));
  asking.GiveUp();
  frame->SetContacts(Example);
  // The copy empties the clipboard only once the system stopped waiting for the owner:
  // when the click returns, the clipboard is still as it was.
  const DWORD sequence = GetClipboardSequenceNumber();
  frame->EmailPopupMenuCopy->Click();
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence) << "the copy was made on the page's thread";
  EXPECT_TRUE(frame->CopyingMailAddress());
  EXPECT_TRUE(PumpUntil([&] { return !frame->CopyingMailAddress(); }, 20s));
  // A paste that met the owner's text instead would wait for the owner.
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(edit, WM_PASTE, 0, 0, SMTO_BLOCK, 20000, &answer), 0)
      << "the paste waited for the owner";
  wchar_t pasted[100] = {};
  SendMessageTimeoutW(edit, WM_GETTEXT, std::size(pasted), reinterpret_cast<LPARAM>(pasted), SMTO_BLOCK, 5000, &answer);
  EXPECT_EQ(std::wstring(pasted), L"feedback@qorn.example.org");
  EXPECT_EQ(qorn::testing::ReadFileBytes(log), "asked\n") << "the owner woke before the paste";
}

// A click on the counter asks first; only a yes resets it, and the page shows the new count.
TEST_F(AboutFrameOnItsOwn, AClickOnTheCounterResetsItOnlyWhenTheUserAgrees) {
  EXPECT_EQ(frame->Label_clicks->GetCaption(), L"1.234.567");
  {
    TCancelledMessages no;
    TDialogServiceOverride answer{no};
    frame->Label_clicks->Click();
    EXPECT_EQ(no.texts, std::vector<std::wstring>{L"Reset the key press counter?"});
  }
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(frame->Label_clicks->GetCaption(), L"1.234.567");
  qorn::testing::TRecordedMessages yes;
  TDialogServiceOverride answer{yes};
  frame->Label_clicks->Click();
  EXPECT_EQ(yes.texts.size(), 1u);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(frame->Label_clicks->GetCaption(), L"0");
}

TEST_F(AboutFrameOnItsOwn, TheDonateButtonShowsTheDonationWindow) {
  DonateForm = CreateForm<TDonateForm>(Application);
  frame->B_Donate->Click();
  EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(DonateForm->GetHandle()) != 0; }));
  delete DonateForm;
  DonateForm = nullptr;
}
}  // namespace
