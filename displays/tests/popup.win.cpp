// The popup read from its form resource: shown at its place without taking the
// focus, faded, slid and held on the injected clock (the animation ticks are
// stepped by hand), paused by the mouse, renewed, the volume and track kinds,
// the route to the text display, outside texts shown as they are, and skins:
// the program's own in a layered window, a bad one refused with a message.
// desktop-input: it moves the mouse over the popup and reads the foreground window.
#include <gtest/gtest.h>

#include "displays/tests/QuietDisplays.h"

#include "testing/RecordedMessages.h"

#include "controls/visual/HTMLText.h"
#include "model/Settings.h"
#include "displays/Popup.h"
#include "displays/PopupSkin.h"
#include "displays/OnScreenDisplays.h"
#include "vcl/ScopeGuards.h"
#include "displays/SkinFolder.h"
#include "displays/TextDisplay.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/Dialogs.h"
#include "vcl/Bitmap.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

RECT WindowRectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// Every message box, answered at once.
using qorn::testing::TRecordedMessages;

const std::wstring ProgramSkins =
    std::filesystem::path(QORN_BINARY_DIR "/generated/skins/Popup/").make_preferred().wstring();
const std::wstring FixtureSkins =
    std::filesystem::path(QORN_SOURCE_DIR "/displays/tests/skins/").make_preferred().wstring();

class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Still and opaque unless a test asks for more.
    look.Fade = false;
    look.SlideIn = false;
    look.Opacity = 255;
    look.HoldMs = 1000;
    look.AnimationTicks = 10;
    TFontSlots fonts;
    CreateDefaultFonts(fonts);
    look.CaptionFont = fonts[1];
    look.TextFont = fonts[2];
    form.reset(CreateForm<TPopupForm>(Application));
    form->SetLook(look);
    form->SkinsFolder = ProgramSkins;
  }
  void TearDown() override {
    form.reset();
    text.reset();
    Pump(10ms);
  }
  // The look as the test changed it, given to the popup.
  void GiveLook() { form->SetLook(look); }
  bool OnScreen() { return form->WindowHandle() && IsWindowVisible(form->WindowHandle()); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) form->Timer1Timer(form->Timer1);
  }
  // Past the hold time, and the tick that notices it.
  void PastTheHold() {
    clock.Advance(look.HoldMs + 1);
    Ticks(1);
  }
  void UseSkin(const std::wstring& folder, const char* name) {
    form->SkinsFolder = folder;
    look.UseSkin = true;
    look.SkinName = name;
    GiveLook();
    // As at start: read on a worker, taken when its message comes.
    form->ReadChosenSkin();
    ASSERT_TRUE(PumpUntil([&] { return !form->SkinBeingRead(); }, 20s)) << "the skin was not read";
  }

  TManualClock clock;
  TClockOverride useClock{clock};
  Displays::TPopupLook look;
  std::unique_ptr<TPopupForm> form;
  std::unique_ptr<TOSDtForm> text;
};

TEST_F(Popup, ShowsAtItsPlaceWithoutTakingTheFocus) {
  std::unique_ptr<TForm> user(CreateFormNew<TForm>(Application));
  user->SetBounds(50, 50, 300, 200);
  user->Show();
  HWND before = user->GetHandle();
  ASSERT_TRUE(qorn::testing::BringToFront(before));
  form->showing(L"Launch", L"", L"", L"Notepad", 0, 0, 0);
  Pump(20ms);
  ASSERT_TRUE(OnScreen());
  HWND wnd = form->WindowHandle();
  const LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  // A test of another program in the same shard may take the front meanwhile;
  // within this program the front stays with the user's window.
  const HWND front = GetForegroundWindow();
  DWORD frontProcess = 0;
  GetWindowThreadProcessId(front, &frontProcess);
  if (frontProcess == GetCurrentProcessId()) {
    EXPECT_EQ(front, before);
  }
  EXPECT_NE(front, wnd);
  EXPECT_FALSE(form->GetActive());
  EXPECT_EQ(SendMessageW(wnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  EXPECT_FALSE(GetLayeredWindowAttributes(wnd, nullptr, nullptr, nullptr) && form->GetAlphaBlend())
      << "opaque and still: no alpha blending at all";

  // Its six places, 2 pixels in from the work area's edges.
  PastTheHold();
  for (int position = 1; position <= 6; ++position) {
    look.Position = position;
    GiveLook();
    form->showing(L"Launch", L"", L"", L"Notepad", 0, 0, 0);
    const RECT r = WindowRectOf(wnd);
    const auto at = Displays::PopupRestingPlace(position, form->Area(), r.right - r.left, r.bottom - r.top);
    EXPECT_EQ(r.left, at.Left) << "position " << position;
    EXPECT_EQ(r.top, at.Top) << "position " << position;
    if (position < 6) PastTheHold();
  }
  const RECT r = WindowRectOf(wnd);
  EXPECT_EQ(r.right, form->Area().WorkRight - 2);
  EXPECT_EQ(r.bottom, form->Area().WorkBottom - 2);
}

TEST_F(Popup, HoldsForItsTimeThenGoesAndItsClockStops) {
  form->showing(L"Caps", L"", L"", L"CAPS LOCK ON", 0, 0, 0);
  EXPECT_EQ(form->State(), psHolding);
  clock.Advance(999);
  Ticks(1);
  EXPECT_TRUE(OnScreen());
  clock.Advance(2);
  Ticks(1);
  EXPECT_FALSE(OnScreen());
  EXPECT_FALSE(form->Timer1->GetEnabled());
  EXPECT_FALSE(form->Shown());
}

TEST_F(Popup, HoldsOnTimeWhereA32BitClockWouldWrapAndAtTimeZero) {
  for (std::uint64_t start : {0xFFFFFFFFull - 500, 0ull}) {
    SCOPED_TRACE(start);
    clock.Set(start);
    form->showing(L"Late", L"", L"", L"Night", 0, 0, 0);
    clock.Advance(800);
    Ticks(1);
    EXPECT_TRUE(OnScreen());
    clock.Advance(201);
    Ticks(1);
    EXPECT_FALSE(OnScreen());
  }
}

TEST_F(Popup, TheGradientBackgroundFollowsTheLook) {
  look.Gradient = true;
  look.GradientDirection = 2;
  look.BackColor = 0x00FFFFFF;
  look.GradientColor = 0x00C08040;
  GiveLook();
  form->showing(L"Gradient", L"", L"", L"Body", 0, 0, 0);
  EXPECT_TRUE(form->popupbacgradient->GetActive());
  EXPECT_TRUE(form->popupbacgradient->GetVisible());
  EXPECT_EQ(form->popupbacgradient->GetGradientColorStop(), 0x00C08040u);
  EXPECT_EQ(form->popupbacgradient->GetGradientDirection(), Vy::gdVerticalEnd);
  look.Gradient = false;
  GiveLook();
  form->gradientset();
  EXPECT_FALSE(form->popupbacgradient->GetActive());
  EXPECT_FALSE(form->popupbacgradient->GetVisible());
}

TEST_F(Popup, FadesInHoldsAndFadesOut) {
  look.Fade = true;
  look.Opacity = 200;
  GiveLook();
  form->showing(L"Fade", L"", L"", L"In and out", 0, 0, 0);
  ASSERT_TRUE(form->Timer1->GetEnabled());
  EXPECT_EQ(form->State(), psAppearing);
  EXPECT_EQ(form->GetAlphaBlendValue(), 0);
  Ticks(5);
  EXPECT_EQ(form->CurrentAlpha(), 100);
  Ticks(5);
  EXPECT_EQ(form->CurrentAlpha(), 200);
  EXPECT_EQ(form->GetAlphaBlendValue(), 200);
  EXPECT_EQ(form->State(), psHolding);
  clock.Advance(500);
  Ticks(1);
  EXPECT_EQ(form->State(), psHolding) << "the hold starts when the fade-in is done";
  PastTheHold();
  EXPECT_EQ(form->State(), psFadingOut);
  SetCursorPos(0, 0);
  Ticks(9);
  EXPECT_TRUE(OnScreen());
  EXPECT_EQ(form->CurrentAlpha(), 20);
  Ticks(1);
  EXPECT_FALSE(OnScreen());
  EXPECT_EQ(form->State(), psHidden);
  EXPECT_FALSE(form->Timer1->GetEnabled());
}

TEST_F(Popup, ARenewalKeepsItUpAndBringsAFadingPopupBack) {
  look.Fade = true;
  GiveLook();
  form->showing(L"Vol", L"", L"", L"Up", 0, 0, 0);
  Ticks(10);
  ASSERT_EQ(form->State(), psHolding);
  const RECT first = WindowRectOf(form->WindowHandle());
  clock.Advance(800);
  form->showing(L"Vol", L"", L"", L"Up", 0, 0, 0);  // same size: renewed in place
  clock.Advance(800);
  Ticks(1);
  EXPECT_EQ(form->State(), psHolding);
  PastTheHold();
  ASSERT_EQ(form->State(), psFadingOut);
  SetCursorPos(0, 0);
  Ticks(4);
  const int faded = form->CurrentAlpha();
  EXPECT_LT(faded, look.Opacity);
  form->showing(L"Vol", L"", L"", L"Up", 0, 0, 0);
  EXPECT_EQ(form->State(), psAppearing);
  Ticks(10);
  EXPECT_EQ(form->State(), psHolding);
  EXPECT_EQ(form->CurrentAlpha(), look.Opacity);
  const RECT again = WindowRectOf(form->WindowHandle());
  EXPECT_EQ(again.left, first.left);
  EXPECT_EQ(again.top, first.top);
}

TEST_F(Popup, TheFadeWaitsWhileTheMouseMovesOverIt) {
  look.Fade = true;
  GiveLook();
  form->showing(L"Read me", L"", L"", L"Slowly", 0, 0, 0);
  Ticks(10);
  const RECT r = WindowRectOf(form->WindowHandle());
  SetCursorPos(r.left + 10, r.top + 10);
  PastTheHold();
  ASSERT_EQ(form->State(), psFadingOut);
  const int full = form->CurrentAlpha();
  // Resting where it was when the fade began: the fade goes on.
  Ticks(1);
  EXPECT_LT(form->CurrentAlpha(), full);
  const int resting = form->CurrentAlpha();
  // Moved over the popup (in both directions): the fade waits.
  SetCursorPos(r.left + 20, r.top + 20);
  Ticks(5);
  EXPECT_EQ(form->CurrentAlpha(), resting);
  // Off the popup: it goes on.
  SetCursorPos(r.left - 5, r.top - 5);
  Ticks(1);
  EXPECT_LT(form->CurrentAlpha(), resting);
}

TEST_F(Popup, SlidesInFromOutsideTheScreen) {
  look.SlideIn = true;
  struct {
    int position, slide;
  } cases[] = {{5, 1}, {2, 2}, {3, 2}, {6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << ", slide " << c.slide);
    look.Position = c.position;
    look.SlideDirection = c.slide;
    GiveLook();
    form->showing(L"Slide", L"", L"", L"In", 0, 0, 0);
    const RECT start = WindowRectOf(form->WindowHandle());
    const int w = start.right - start.left, h = start.bottom - start.top;
    const auto from = Displays::PopupSlideStart(c.position, c.slide, form->Area(), w, h);
    EXPECT_EQ(start.left, from.Left);
    EXPECT_EQ(start.top, from.Top);
    EXPECT_EQ(form->State(), psAppearing);
    Ticks(12);
    const RECT end = WindowRectOf(form->WindowHandle());
    const auto rest = Displays::PopupRestingPlace(c.position, form->Area(), w, h);
    EXPECT_EQ(end.left, rest.Left);
    EXPECT_EQ(end.top, rest.Top);
    EXPECT_EQ(form->State(), psHolding);
    PastTheHold();
    ASSERT_FALSE(OnScreen());
  }
}

TEST_F(Popup, AnOpacityOfZeroShowsNothingAndRunsNoClock) {
  look.Fade = true;
  look.Opacity = 0;
  GiveLook();
  form->showing(L"Invisible", L"", L"", L"Nobody sees this", 0, 0, 0);
  form->showingvol(1, 50);
  form->showingff(L"Track", L"1/2", L"0:10", L"Song", 0, 0, 30);
  EXPECT_FALSE(OnScreen());
  EXPECT_FALSE(form->Timer1->GetEnabled());
  EXPECT_FALSE(form->Shown());
}

TEST_F(Popup, OutsideTextsShowAsTheyAre) {
  const std::wstring title = L"Tom & Jerry <b>live</b> &amp;";
  form->showing(L"R&B", L"A&B", L"", Flat::EscapeHTMLText(title), 0, 0, 0);
  EXPECT_EQ(Flat::HTMLToPlainText(form->popuptext3->GetJoinedHTMLText()), title);
  EXPECT_EQ(form->popupcaption->GetCaption(), L"R&B");
  EXPECT_FALSE(form->popupcaption->GetShowAccelChar());
  EXPECT_FALSE(form->popuptext1->GetShowAccelChar());
  // Through the track kind the text is taken as it stands too: escaped once, never twice.
  form->showing(L"Player", L"1/3", L"0:42", Flat::EscapeHTMLText(L"a & b"), 0, 2, 50);
  EXPECT_EQ(form->popuptext3->GetJoinedHTMLText(), L"a &amp; b");
  // A line break of the body is a line break of the tagged text.
  form->showing(L"Two", L"", L"", L"first\r\nsecond", 0, 0, 0);
  EXPECT_EQ(form->popuptext3->GetJoinedHTMLText(), L"first<br>second");
}

// An action's notice puts a lone CR between its group and its action: the lines run
// on with one blank between them, as a reader writes them.
TEST_F(Popup, ANoticesGroupAndActionAreOneBlankApart) {
  const struct {
    const wchar_t* notice;
    const wchar_t* shown;
    const char* shot;
  } cases[] = {{L"Power\rMonitor off/on", L"Power Monitor off/on", "popup_notice_English.png"},
               {L"Питание\rВыключить/Включить монитор", L"Питание Выключить/Включить монитор",
                "popup_notice_Russian.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    form->showing(L"F5", L"", L"", c.notice, 0, 0, 0);
    EXPECT_EQ(form->popuptext3->GetJoinedHTMLText(), c.shown);
    ASSERT_TRUE(OnScreen());
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->WindowHandle(), qorn::testing::ScreenshotDir() / c.shot));
  }
}

TEST_F(Popup, EventsAsOsdGoToTheTextDisplayButNotTheTestsOrTheVolume) {
  text.reset(CreateForm<TOSDtForm>(Application));
  OSDtForm = text.get();
  look.EventsAsText = true;
  GiveLook();
  form->LanguageText = [](const std::string& key, const std::wstring& fallback) {
    return key == "OSD.TestMsg" ? std::wstring(L"Qorn: test message") : fallback;
  };
  form->showing(L"Vol", L"", L"", L"Up &amp; on", 0, 0, 0);
  EXPECT_EQ(text->VyLabel1->GetCaption(), L"Vol     \rUp & on");
  EXPECT_FALSE(OnScreen());
  form->showingff(L"WinAmp", L"1/9", L"2:05", L"Song", 0, 0, 40);
  EXPECT_EQ(text->VyLabel1->GetCaption(), L"WinAmp     1/9     [2:05]\rSong");
  EXPECT_EQ(text->waosd->GetPercent(), 40);
  EXPECT_FALSE(OnScreen());
  form->showing(L"Skin", L"", L"", L"Qorn: test message", 0, 0, 0);
  EXPECT_TRUE(OnScreen()) << "the settings' test shows as a popup";
  PastTheHold();
  form->showingvol(2, 30);
  EXPECT_TRUE(OnScreen()) << "the volume is never rerouted";
  OSDtForm = nullptr;
}

TEST_F(Popup, NothingShowsWhenEventsAreOffOrAFullScreenProgramIsInFront) {
  look.ShowEvents = false;
  GiveLook();
  form->showing(L"Off", L"", L"", L"Hidden", 0, 0, 0);
  EXPECT_FALSE(OnScreen());
  look.ShowEvents = true;
  GiveLook();
  form->FullScreenInFront = [] { return true; };
  form->showing(L"Game", L"", L"", L"Hidden", 0, 0, 0);
  EXPECT_FALSE(OnScreen());
}

TEST_F(Popup, VolumeAndTrackPopupsUpdateInPlace) {
  form->showingvol(1, 40);
  ASSERT_TRUE(OnScreen());
  EXPECT_EQ(form->popupcaption->GetCaption(), L"Volume up");
  EXPECT_EQ(form->popuptext1->GetCaption(), L"Volume: 40%");
  EXPECT_TRUE(form->popupvol->GetVisible());
  EXPECT_EQ(form->popupvol->GetPercent(), 40);
  EXPECT_FALSE(form->popuptext3->GetVisible());
  EXPECT_EQ(form->GetHeight(), 87);
  clock.Advance(900);
  form->showingvol(3, 0);
  EXPECT_EQ(form->popupcaption->GetCaption(), L"Sound off");
  EXPECT_EQ(form->popupvol->GetPercent(), 0);
  clock.Advance(900);
  Ticks(1);
  EXPECT_TRUE(OnScreen()) << "the update started the hold again";
  PastTheHold();
  EXPECT_FALSE(OnScreen());

  form->showingff(L"Player", L"1/3", L"0:42", L"Song", 0, 0, 25);
  ASSERT_TRUE(form->popupbar->GetVisible());
  EXPECT_EQ(form->popupbar->GetPosition(), 25);
  EXPECT_FALSE(form->popupvol->GetVisible());
  const RECT r = WindowRectOf(form->WindowHandle());
  form->showingff(L"Player", L"1/3", L"0:43", L"Song", 0, 0, 26);
  EXPECT_EQ(form->popupbar->GetPosition(), 26);
  EXPECT_EQ(form->popuptext2->GetCaption(), L"0:43");
  const RECT same = WindowRectOf(form->WindowHandle());
  EXPECT_EQ(same.left, r.left);
  EXPECT_EQ(same.bottom, r.bottom);
}

TEST_F(Popup, TheProgramsSkinShowsInALayeredWindowOverThePopup) {
  UseSkin(ProgramSkins, "Glass");
  TRecordedMessages messages;
  TDialogServiceOverride answer(messages);
  form->showing(L"Launch", L"", L"12:30", L"Notepad <b>started</b>", 0, 0, 0);
  Pump(20ms);
  EXPECT_TRUE(messages.texts.empty());
  TForm* skin = form->SkinWindow();
  ASSERT_NE(skin, nullptr);
  HWND sw = skin->WindowHandle();
  ASSERT_TRUE(sw && IsWindowVisible(sw));
  const LONG_PTR ex = GetWindowLongPtrW(sw, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  const RECT a = WindowRectOf(form->WindowHandle());
  const RECT b = WindowRectOf(sw);
  EXPECT_TRUE(EqualRect(&a, &b)) << "the skin lies exactly over the popup";
  EXPECT_GE(a.right - a.left, 286) << "the skin's minimum width";
  EXPECT_FALSE(form->FlatPanel1->GetVisible());
  EXPECT_TRUE(form->GetTransparentColor());
  EXPECT_EQ(form->popupcaption->GetLeft(), 12);
  EXPECT_GT(form->popuptext3->GetWidth(), 80) << "the body sized itself before it was drawn into the skin";

  PastTheHold();
  EXPECT_FALSE(IsWindowVisible(sw)) << "the skin goes with the popup";

  // The volume bar shows on the see-through popup over the skin, inside its border.
  form->showingvol(1, 70);
  ASSERT_TRUE(IsWindowVisible(sw));
  EXPECT_TRUE(form->popupvol->GetVisible());
  EXPECT_EQ(form->popupvol->GetParent(), form.get());
  const auto& margins = Displays::ReadSkinFolder(ProgramSkins + L"Glass").Config;
  EXPECT_EQ(form->popupvol->GetLeft(), margins.Left + 2);
  EXPECT_EQ(form->popupvol->GetTop() + form->popupvol->GetHeight(), form->GetHeight() - margins.Bottom - 2);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->WindowHandle(),
                                            qorn::testing::ScreenshotDir() / "displays_popup_skin_volume.png"));
}

// The text display's notices, the way a refused skin is told without a box.
struct TRecordedNotices final : TQuietDisplays {
  std::vector<std::wstring> texts;
  void ShowText(std::uint8_t, const std::wstring& text, int) override { texts.push_back(text); }
};

TEST_F(Popup, ABadSkinIsRefusedOnceWithoutABoxAndThePopupShowsPlain) {
  TRecordedMessages messages;
  TDialogServiceOverride answer(messages);
  TRecordedNotices notices;
  SetOnScreenDisplays(&notices);
  TOnExit restore([] { SetOnScreenDisplays(nullptr); });
  for (const char* name : {"wide_margins", "outside"}) {
    SCOPED_TRACE(name);
    notices.texts.clear();
    UseSkin(FixtureSkins, name);
    ASSERT_EQ(notices.texts.size(), 1u) << "told as soon as it was read, before any popup";
    EXPECT_NE(notices.texts[0].find(L"Skin "), std::wstring::npos);
    form->showing(L"Launch", L"", L"", L"Notepad", 0, 0, 0);
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(form->FlatPanel1->GetVisible()) << "the plain popup";
    EXPECT_FALSE(form->GetTransparentColor());
    form->showing(L"Launch", L"", L"", L"Again", 0, 0, 0);
    EXPECT_EQ(notices.texts.size(), 1u) << "told once";
    PastTheHold();
  }
  EXPECT_TRUE(messages.texts.empty()) << "never a box off the settings";
}

TEST_F(Popup, AChosenSkinIsReadOffTheWindowThreadAndThePopupNeverWaitsForIt) {
  look.UseSkin = true;
  look.SkinName = "Glass";
  GiveLook();
  // Not read yet (no start, no choice): the first popup starts the read and shows plain.
  form->showing(L"Launch", L"", L"", L"Notepad", 0, 0, 0);
  EXPECT_TRUE(form->FlatPanel1->GetVisible()) << "plain while the skin is read";
  ASSERT_TRUE(PumpUntil([&] { return !form->SkinBeingRead(); }, 20s));
  PastTheHold();
  form->showing(L"Launch", L"", L"", L"Notepad", 0, 0, 0);
  ASSERT_NE(form->SkinWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(form->SkinWindow()->WindowHandle())) << "skinned once read";
}

// The worker's word that its read is done comes just before it hands the skin over:
// a window thread that answers at once (a busy machine can let it) still takes the
// skin then, and a read asked for before another is never waited for.
TEST(PopupSkinRead, TheSkinIsTakenWhenTheWorkerSaysItIsReadNotOnlyAtTheNextPopup) {
  TPopupSkin skin;
  std::vector<std::wstring> told;
  skin.Tell = [&](const std::wstring& problem) { told.push_back(problem); };
  std::atomic<unsigned> said{0};
  // Stands for a worker held between its word and its hand-over.
  const auto sayThenLinger = [&](unsigned read) {
    said = read;
    Sleep(300);
  };
  skin.Request(FixtureSkins + L"wide_margins\\", sayThenLinger);
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return said != 0; }, 20s));
  skin.Arrived(said);
  EXPECT_FALSE(skin.BeingRead()) << "the read is taken when its word comes";
  EXPECT_EQ(told.size(), 1u) << "and its refusal told then, before any popup";

  // The word of a read asked for before another does not wait for the new one.
  said = 0;
  skin.Request(ProgramSkins + L"Glass\\", sayThenLinger);
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return said != 0; }, 20s));
  const unsigned first = said;
  said = 0;
  skin.Request(FixtureSkins + L"outside\\", [&](unsigned read) {
    Sleep(2000);
    said = read;
  });
  const auto before = std::chrono::steady_clock::now();
  skin.Arrived(first);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "the old read's word waited for the new read";
  EXPECT_TRUE(skin.BeingRead()) << "the new read is still under way";
}

TEST_F(Popup, PreviewingTheLoadedSkinDoesNotReadItAgain) {
  TRecordedMessages messages;
  TDialogServiceOverride answer(messages);
  look.UseSkin = true;
  look.SkinName = "not_png";
  GiveLook();
  form->SkinsFolder = FixtureSkins;
  form->ShowSkinPreview(FixtureSkins + L"not_png\\");
  ASSERT_EQ(messages.texts, std::vector<std::wstring>{L"Erreur format PNG (nine.png)"});
  form->ShowSkinPreview(FixtureSkins + L"not_png\\");
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(form->popupcaption->GetCaption(), L"Test");
  EXPECT_EQ(form->popuptext3->GetJoinedHTMLText(), L"Preview PopUp window");
  PastTheHold();

  // The preview shows the skin it was given, not the one the settings name.
  form->ShowSkinPreview(ProgramSkins + L"Paper\\");
  ASSERT_NE(form->SkinWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(form->SkinWindow()->WindowHandle()));
  EXPECT_EQ(form->GetWidth(), 300) << "Paper's minimum width";
}

// What the user sees at a point of the screen, whatever the window believes it shows.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

// The body of the plain popup is its panel's colour on the screen.
::testing::AssertionResult PlainPopupOnScreen(TPopupForm& popup) {
  if (!popup.WindowHandle() || !IsWindowVisible(popup.WindowHandle()))
    return ::testing::AssertionFailure() << "no popup window";
  const RECT r = WindowRectOf(popup.WindowHandle());
  const COLORREF want = ColorToRGB(popup.FlatPanel1->GetColor());
  // Left of the texts, under the title, above the bars.
  const COLORREF seen = ScreenPixel(r.left + 4, r.top + 40);
  if (seen == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "the screen shows 0x" << seen << " where the popup's 0x" << want
                                       << " belongs";
}

TEST_F(Popup, SkinsTriedAndSwitchedOffLeaveEveryPopupVisible) {
  look.Position = 6;
  // Up in full (faded in, slid in), and gone again (held, faded out).
  auto up = [&] {
    Ticks(11);  // the ten ticks of a fade or a slide, and the one that ends it
    Pump(50ms);
  };
  auto gone = [&] {
    PastTheHold();
    for (int i = 0; i < 40 && OnScreen(); ++i) Ticks(1);
    ASSERT_FALSE(OnScreen());
  };
  for (const int moving : {0, 1}) {
    SCOPED_TRACE(moving ? "faded, slid and see-through, as by default" : "still and opaque");
    look.Fade = look.SlideIn = moving == 1;
    look.Opacity = moving ? 206 : 255;
    // As the settings page does it: skins on (the first previews), another picked, skins off.
    look.UseSkin = true;
    GiveLook();
    form->ShowSkinPreview(ProgramSkins + L"Glass\\");
    form->ShowSkinPreview(ProgramSkins + L"Paper\\");
    ASSERT_NE(form->SkinWindow(), nullptr);
    ASSERT_TRUE(IsWindowVisible(form->SkinWindow()->WindowHandle()));
    up();
    gone();
    look.UseSkin = false;
    GiveLook();

    // The page's Test button, a bound key's notice, a tool's notice of two lines, the
    // track and the volume.
    const std::pair<const char*, std::function<void()>> notices[] = {
        {"the Test button", [&] { form->showing(L"Test", L"", L"", L"Preview PopUp window", 0, 0, 0); }},
        {"a key's notice", [&] { form->showing(L"Qorn", L"", L"", L"Notepad", 0, 0, 0); }},
        {"a tool's notice", [&] { form->showing(L"Date", L"", L"", L"13.12.2026<br>02:00", 0, 0, 0); }},
        {"the track", [&] { form->showingff(L"Player", L"1/9", L"0:42", L"Song", 0, 0, 40); }},
        {"the volume", [&] { form->showingvol(1, 60); }},
    };
    for (const auto& [name, show] : notices) {
      show();
      up();
      EXPECT_TRUE(PlainPopupOnScreen(*form)) << name;
      gone();
    }
  }
}

TEST_F(Popup, APlainPopupReplacingASkinnedOneTakesTheSkinAway) {
  look.UseSkin = true;
  GiveLook();
  form->ShowSkinPreview(ProgramSkins + L"Glass\\");
  ASSERT_NE(form->SkinWindow(), nullptr);
  ASSERT_TRUE(IsWindowVisible(form->SkinWindow()->WindowHandle()));
  // Unticked while the preview is up; the next popup is plain, and nothing of the skin
  // lies over it.
  look.UseSkin = false;
  GiveLook();
  form->showing(L"Test", L"", L"", L"Preview PopUp window", 0, 0, 0);
  Pump(20ms);
  EXPECT_FALSE(IsWindowVisible(form->SkinWindow()->WindowHandle()));
  EXPECT_TRUE(PlainPopupOnScreen(*form));
}

TEST_F(Popup, Screenshots) {
  look.Position = 6;
  GiveLook();
  form->showing(L"Launch", L"", L"12:30", L"Notepad <b>started</b><br>C:\\Windows\\notepad.exe", 0, 0, 0);
  Pump(100ms);
  EXPECT_TRUE(
      qorn::testing::SaveWindowShot(form->WindowHandle(), qorn::testing::ScreenshotDir() / "displays_popup_plain.png"));
  PastTheHold();
  form->showingvol(1, 60);
  Pump(100ms);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->WindowHandle(),
                                            qorn::testing::ScreenshotDir() / "displays_popup_volume.png"));
  PastTheHold();
  form->showing(L"Qorn", L"", L"12:30", L"Qorn: тестовое сообщение<br>Вставить текст", 0, 0, 0);
  Pump(100ms);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->WindowHandle(),
                                            qorn::testing::ScreenshotDir() / "displays_popup_cyrillic.png"));
  PastTheHold();
  for (const char* name : {"Glass", "Paper"}) {
    UseSkin(ProgramSkins, name);
    if (std::string_view(name) == "Glass") {
      form->showing(L"Qorn", L"", L"12:30", L"Qorn: тестовое сообщение<br>Вставить текст", 0, 0, 0);
      Pump(100ms);
      EXPECT_TRUE(qorn::testing::SaveWindowShot(form->SkinWindow()->WindowHandle(),
                                                qorn::testing::ScreenshotDir() / "displays_popup_skin_cyrillic.png"));
      PastTheHold();
    }
    form->showing(L"Launch", L"", L"12:30", L"Notepad <b>started</b><br>C:\\Windows\\notepad.exe", 0, 0, 0);
    Pump(100ms);
    ASSERT_NE(form->SkinWindow(), nullptr);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        form->SkinWindow()->WindowHandle(),
        qorn::testing::ScreenshotDir() / (std::string("displays_popup_skin_") + name + ".png")));
    PastTheHold();
  }
}

}  // namespace
