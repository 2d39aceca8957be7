// The drop-downs of the windows page as Qorn.exe shows them, made of the common
// controls its manifest asks for (whose combo box sizes its list otherwise than the
// plain one a test program gets): each shows all its lines whole and no scroll bar,
// and closes on a click beside it.
// A test program of its own: a window class is made once per program, from the
// controls in use when the first control of its kind is made.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include "actions/windows/WindowsFrame.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "testing/ProgramControls.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"
#include "vcl/System.h"

#include <filesystem>
#include <memory>
#include <string>

using namespace Actions;

namespace {

using namespace std::chrono_literals;

class WindowsFrameDropDowns : public TActionFrameTest<TWindowsFrame> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programControls.Active()) << "the program's manifest gave no activation context";
    TActionFrameTest::SetUp();
    SetBinding(81, "");
    form->SetCaption(L"Windows page");
  }

  const qorn::testing::TProgramControls programControls;
};

// Each drop-down of the page, dropped as the user drops it, shows all its lines whole
// and no scroll bar: none holds more than the lines a list shows.
TEST_F(WindowsFrameDropDowns, ShowAllTheirLinesWhole) {
  TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* language : {L"English", L"Russian"}) {
    const std::string tag = StringToAnsi(language);
    SCOPED_TRACE(tag);
    ASSERT_TRUE(lang.SetLanguage(language));
    Open();
    TranslateComponents(lang, *frame);
    Pump(50ms);
    int dropped = 0;
    for (int i = 0; i < frame->ComponentCount(); ++i) {
      auto* combo = dynamic_cast<Flat::TFlatComboBox*>(frame->Components(i));
      if (!combo || !combo->GetVisible()) continue;
      SCOPED_TRACE(StringToAnsi(combo->Name()));
      const int rows = combo->GetItems()->Count();
      ASSERT_LE(rows, combo->GetDropDownCount());
      ASSERT_TRUE(PumpUntil(
          [&] {
            if (!qorn::testing::BringToFront(form->GetHandle())) return false;
            combo->SetFocus();
            combo->SetDroppedDown(true);
            Pump(30ms);
            return combo->GetDroppedDown() && GetForegroundWindow() == form->GetHandle();
          },
          30s))
          << "the list never stayed down";
      HWND list = combo->GetListHandle();
      RECT client{}, window{};
      GetClientRect(list, &client);
      GetWindowRect(list, &window);
      const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
      EXPECT_GE(client.bottom, rows * row) << rows << " lines of " << row << " in a list of " << client.bottom
                                           << " (window " << window.bottom - window.top << ")";
      SCROLLBARINFO bar{};
      bar.cbSize = sizeof bar;
      ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
      EXPECT_TRUE(bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) << "a scroll bar";
      if (combo == frame->cb_MinMax)
        EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), {list},
                                                  qorn::testing::ScreenshotDir() / ("windows_frame_dropped_" + tag + ".png")));
      combo->SetDroppedDown(false);
      ++dropped;
    }
    EXPECT_GE(dropped, 4);
  }
}

// A list dropped by a click closes on a click beside it, as the system's own lists
// do: it holds the mouse while it is down, and a press anywhere else takes it away.
TEST_F(WindowsFrameDropDowns, EachListClosesOnAClickBesideIt) {
  Open();
  Pump(50ms);
  const auto click = [](POINT at) {
    return qorn::testing::MouseAt(at) && qorn::testing::MouseAt(at, MOUSEEVENTF_LEFTDOWN) &&
           qorn::testing::MouseAt(at, MOUSEEVENTF_LEFTUP);
  };
  int tried = 0;
  for (int i = 0; i < frame->ComponentCount(); ++i) {
    auto* combo = dynamic_cast<Flat::TFlatComboBox*>(frame->Components(i));
    if (!combo || !combo->GetVisible() || !combo->GetEnabled() || !IsWindowVisible(combo->GetHandle())) continue;
    SCOPED_TRACE(StringToAnsi(combo->Name()));
    RECT box{};
    GetWindowRect(combo->GetHandle(), &box);
    // Dropped as the user drops it, clicked again when a busy machine lost the click.
    ASSERT_TRUE(PumpUntil(
        [&] {
          if (!combo->GetDroppedDown() && qorn::testing::BringToFront(form->GetHandle()))
            click({box.left + 10, (box.top + box.bottom) / 2});
          return PumpUntil([&] { return combo->GetDroppedDown(); }, 2s);
        },
        30s))
        << "a click did not drop the list";
    // Beside it: the bare page around the box, at its height (the list drops below
    // it), where a click moves no focus that would close the list by itself.
    HWND around = GetParent(combo->GetHandle());
    POINT beside{};
    bool found = false;
    for (int dx = 6; dx < 200 && !found; dx += 4)
      for (const LONG x : {box.left - dx, box.right + dx}) {
        beside = {x, (box.top + box.bottom) / 2};
        if (!found && WindowFromPoint(beside) == around) found = true;
        if (found) break;
      }
    ASSERT_TRUE(found) << "no bare page beside the box";
    ASSERT_TRUE(click(beside));
    EXPECT_TRUE(PumpUntil([&] { return !combo->GetDroppedDown(); }, 3s)) << "the list stayed down";
    combo->SetDroppedDown(false);
    Pump(50ms);
    ++tried;
  }
  EXPECT_GE(tried, 3);
}

// Every drop-down of the page closed: the controls it covered show whole at once
// (below "Apply the action to the window", the class and title boxes and the Pick
// button the named window needs), in both languages.
TEST_F(WindowsFrameDropDowns, TheControlsUnderEachClosedListAreWholeAtOnce) {
  TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* language : {L"English", L"Russian"}) {
    const std::string tag = StringToAnsi(language);
    SCOPED_TRACE(tag);
    ASSERT_TRUE(lang.SetLanguage(language));
    Open();
    TranslateComponents(lang, *frame);
    Pump(50ms);
    for (int i = 0; i < frame->ComponentCount(); ++i) {
      auto* combo = dynamic_cast<Flat::TFlatComboBox*>(frame->Components(i));
      if (!combo || !combo->GetVisible()) continue;
      SCOPED_TRACE(StringToAnsi(combo->Name()));
      ExpectWholeUnderClosedList(*form, *combo,
                                 qorn::testing::ScreenshotDir() /
                                     ("windows_frame_list_closed_" + StringToAnsi(combo->Name()) + "_" + tag + ".png"));
    }
  }
}

}  // namespace
