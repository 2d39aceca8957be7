// The keys-and-layouts executor: a chord through the recording input and for real
// at a focused window, keys sent to a named window (each fallback of the search,
// the exact messages), the layout requests the window in front gets, and the
// temporary layout through a recording set of layouts (wine has one and stubs
// loading).
// ctest-lock: desktop_input
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/keys/KeysAction.h"
#include "actions/SyntheticInput.h"
#include "actions/TargetWindow.h"
#include "actions/tests/ActionTarget.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qorn::testing::TActionTarget;
using qorn::testing::TempDir;
using qorn::testing::WaitFor;
using THkl = IKeyboardLayouts::THkl;

struct TRecordingLayouts : IKeyboardLayouts {
  std::vector<THkl> installed{0x04090409};
  THkl active = 0x04090409;
  THkl loadGives = 0x04190419;
  std::vector<std::string> calls;

  std::vector<THkl> Installed() override { return installed; }
  THkl Load(const std::string& name) override {
    calls.push_back("load " + name);
    if (loadGives) active = loadGives;
    return loadGives;
  }
  void Unload(THkl layout) override { calls.push_back("unload " + hex(layout)); }
  THkl ActiveInFront() override { return active; }
  void RequestInFront(THkl layout) override {
    calls.push_back("request " + hex(layout));
    if (layout > 1) active = layout;
  }
  std::wstring LanguageName(THkl layout) override { return layout == 0x04190419 ? L"Russian" : L"English"; }
  static std::string hex(THkl v) {
    char t[32];
    std::snprintf(t, sizeof t, "%llX", static_cast<unsigned long long>(v));
    return t;
  }
};

void Press(TKeysExecutor& executor, TKeysCode code, const std::string& params, std::wstring* notice = nullptr) {
  TActionContext context{params, {}};
  executor.Execute(static_cast<int>(code), 0, context);
  if (notice) *notice = context.Notice;
}

TEST(KeysAction, EmulateSendsTheChordInOnePiece) {
  TRecordingLayouts layouts;
  TKeysExecutor executor(layouts);
  TRecordingInput input;
  Press(executor, TKeysCode::Emulate, "1100##Del##");
  EXPECT_EQ(input.Sent, ChordEvents({VK_CONTROL, VK_SHIFT, VK_DELETE}));
  EXPECT_EQ(input.Calls, 1);
  Press(executor, TKeysCode::Emulate, "1100##NoSuchKey##");
  EXPECT_EQ(input.Sent.size(), 6u) << "modifiers pressed for no key";
}

TEST(KeysAction, AFocusedWindowSeesTheChord) {
  TempDir dir{"keys-chord"};
  TRecordingLayouts layouts;
  TKeysExecutor executor(layouts);
  TActionTarget target(dir / "log.txt", {{L"QornKeysChord", L"Chord target"}}, L"--child");
  ASSERT_TRUE(target.Started());
  ASSERT_TRUE(target.BringToFront(0, target.Child()));
  Press(executor, TKeysCode::Emulate, "1100##Del##");
  ASSERT_TRUE(target.WaitForLines("WM_KEYUP 0x11", 1, 10s));
  std::vector<std::string> keys;
  for (const auto& l : target.LinesWith("WM_KEY")) keys.push_back(l.substr(l.find("WM_")));
  const std::vector<std::string> want = {"WM_KEYDOWN 0x11 0x001D0001", "WM_KEYDOWN 0x10 0x002A0001",
                                         "WM_KEYDOWN 0x2E 0x01530001", "WM_KEYUP 0x2E 0xC1530001",
                                         "WM_KEYUP 0x10 0xC02A0001",   "WM_KEYUP 0x11 0xC01D0001"};
  EXPECT_EQ(keys, want);
}

TEST(KeysAction, KeysGoToTheNamedWindowByEachStepOfTheSearch) {
  TempDir dir{"keys-window"};
  TRecordingLayouts layouts;
  TKeysExecutor executor(layouts);
  TActionTarget target(dir / "log.txt", {{L"QornKeysA", L"Player one"}, {L"QornKeysB", L"Player two"}});
  ASSERT_TRUE(target.Started());
  struct Case {
    std::string params;
    const char* window;  // the window that gets the key, or nullptr
  } cases[] = {
      {"0000##A##Player one##QornKeysA##", "Player one"},
      {"0000##A##Player two##QornKeysA##", "Player two"},  // class and title apart: the title
      {"0000##A##-##QornKeysB##", "Player two"},           // the class alone
      {"0000##A##Nobody##QornKeysA##", "Player one"},      // no such title: the class
      {"0000##A##Player one", "Player one"},               // no closing "##"
      {"0000##A##-##-##", nullptr},
      {"0000##A##Nobody##NoClass##", nullptr},
      {"0000##NoSuchKey##Player one##-##", nullptr},
  };
  for (const auto& c : cases) {
    const std::size_t before = target.LinesWith("WM_KEY").size();
    // Counted before the press: the target may have logged the key-up already when
    // the press returns.
    const std::size_t upsBefore = target.LinesWith("WM_KEYUP").size();
    Press(executor, TKeysCode::SendToWindow, c.params);
    if (c.window) {
      ASSERT_TRUE(target.WaitForLines("WM_KEYUP", upsBefore + 1, 5s)) << c.params;
      const auto lines = target.LinesWith("WM_KEY");
      ASSERT_EQ(lines.size(), before + 2) << c.params;
      EXPECT_EQ(lines[before], std::string(c.window) + " WM_KEYDOWN 0x41 0x001E0001") << c.params;
      EXPECT_EQ(lines[before + 1], std::string(c.window) + " WM_KEYUP 0x41 0xC01E0001") << c.params;
    } else {
      ASSERT_TRUE(target.WaitUntilPostedHandled()) << c.params;
      EXPECT_EQ(target.LinesWith("WM_KEY").size(), before) << c.params;
    }
  }
  // Modifiers around the key, each with its own scan code; the lines keep their order.
  const std::size_t before = target.LinesWith("WM_KEY").size();
  Press(executor, TKeysCode::SendToWindow, "1010##Del##Player one##-##");
  ASSERT_TRUE(target.WaitForLines("WM_KEY", before + 6, 5s));
  const auto lines = target.LinesWith("WM_KEY");
  const std::vector<std::string> want = {
      "Player one WM_KEYDOWN 0x11 0x001D0001", "Player one WM_KEYDOWN 0x12 0x00380001",
      "Player one WM_KEYDOWN 0x2E 0x01530001", "Player one WM_KEYUP 0x2E 0xC1530001",
      "Player one WM_KEYUP 0x12 0xC0380001",   "Player one WM_KEYUP 0x11 0xC01D0001"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + before, lines.end()), want);
}

TEST(KeysAction, TheWindowInFrontIsAskedForTheLayout) {
  TempDir dir{"keys-layout"};
  TKeysExecutor executor(SystemKeyboardLayouts());
  TActionTarget target(dir / "log.txt", {{L"QornKeysLayout", L"Layout target"}});
  ASSERT_TRUE(target.Started());
  ASSERT_TRUE(target.BringToFront(0, target.Window()));
  std::wstring notice;
  Press(executor, TKeysCode::NextLayout, "", &notice);
  EXPECT_EQ(target.LinesWith("WM_INPUTLANGCHANGEREQUEST"),
            std::vector<std::string>{"Layout target WM_INPUTLANGCHANGEREQUEST 0x2 0x00000001"})
      << "sent and answered before the notice was read";
  EXPECT_FALSE(notice.empty());

  const auto installed = SystemKeyboardLayouts().Installed();
  ASSERT_FALSE(installed.empty());
  char lparam[16];
  std::snprintf(lparam, sizeof lparam, "0x%08lX", static_cast<unsigned long>(installed.front() & 0xFFFFFFFF));
  Press(executor, TKeysCode::SwitchLayout, std::to_string(installed.front()), &notice);
  EXPECT_EQ(target.LinesWith("WM_INPUTLANGCHANGEREQUEST").back(),
            std::string("Layout target WM_INPUTLANGCHANGEREQUEST 0x2 ") + lparam);
  EXPECT_EQ(notice, SystemKeyboardLayouts().LanguageName(installed.front()));
  // A stored value that is no layout asks nothing.
  const std::size_t asked = target.LinesWith("WM_INPUTLANGCHANGEREQUEST").size();
  Press(executor, TKeysCode::SwitchLayout, "abc", &notice);
  Press(executor, TKeysCode::TemporaryLayout, "12", &notice);
  EXPECT_EQ(target.LinesWith("WM_INPUTLANGCHANGEREQUEST").size(), asked);
}

TEST(KeysAction, AHungWindowInFrontCostsAtMostTheLimit) {
  TempDir dir{"keys-hung"};
  TKeysExecutor executor(SystemKeyboardLayouts());
  TActionTarget target(dir / "log.txt", {{L"QornKeysHung", L"Hung layout target"}});
  ASSERT_TRUE(target.Started());
  ASSERT_TRUE(target.BringToFront(0, target.Window()));
  PostMessageW(target.Window(), WM_APP + 1, 0, 0);  // hangs from now on
  ASSERT_TRUE(WaitFor([&] { return !WindowResponds(target.Window(), 100); }, 10s));
  const auto start = std::chrono::steady_clock::now();
  Press(executor, TKeysCode::NextLayout, "");
  Press(executor, TKeysCode::SwitchLayout, "67699721");
  Press(executor, TKeysCode::SendToWindow, "1000##A##Hung layout target##-##");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LT(took.count(), 2 * 250 + 1000) << took.count() << " ms";
}

TEST(KeysAction, TheTemporaryLayoutTogglesAndLeavesTheUsersOwn) {
  TRecordingLayouts layouts;
  TKeysExecutor executor(layouts);
  std::wstring notice;
  Press(executor, TKeysCode::TemporaryLayout, "1049", &notice);
  EXPECT_EQ(layouts.calls, (std::vector<std::string>{"load 00000419", "request 4190419"}));
  EXPECT_TRUE(executor.TemporaryLoaded());
  EXPECT_EQ(notice, L"Russian");
  Press(executor, TKeysCode::TemporaryLayout, "1049", &notice);
  EXPECT_EQ(layouts.calls, (std::vector<std::string>{"load 00000419", "request 4190419", "unload 4190419",
                                                    "request 4090409"}));
  EXPECT_FALSE(executor.TemporaryLoaded());
  EXPECT_EQ(notice, L"English");

  // A layout the user has already: switched to and back, never unloaded.
  layouts.calls.clear();
  layouts.installed.push_back(0x04190419);
  Press(executor, TKeysCode::TemporaryLayout, "1049");
  Press(executor, TKeysCode::TemporaryLayout, "1049");
  EXPECT_EQ(layouts.calls, (std::vector<std::string>{"load 00000419", "request 4190419", "request 4090409"}));

  // Loading failed: nothing to undo, and the next press tries to load again.
  layouts.calls.clear();
  layouts.loadGives = 0;
  Press(executor, TKeysCode::TemporaryLayout, "1049");
  EXPECT_FALSE(executor.TemporaryLoaded());
  Press(executor, TKeysCode::TemporaryLayout, "1049");
  EXPECT_EQ(layouts.calls, (std::vector<std::string>{"load 00000419", "load 00000419"}));
}

TEST(KeysAction, TheFullLanguageListNamesEachLanguageOnceInOrder) {
  const auto list = FullLanguageList();
  ASSERT_GT(list.size(), 50u);
  bool russian = false, english = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) {
      EXPECT_LT(list[i - 1].Name, list[i].Name);
    }
    EXPECT_GE(list[i].LocaleId, 1000u);
    EXPECT_LE(list[i].LocaleId, 32768u);
    russian |= list[i].LocaleId == 1049;
    english |= list[i].LocaleId == 1033;
    EXPECT_NE(list[i].LocaleId & 0x3FF, 0u) << "a pseudo-locale of no language";
  }
  EXPECT_TRUE(russian && english) << list.size() << " languages, first " << std::string(list[0].Name.begin(), list[0].Name.end())
                                  << " " << list[0].LocaleId;
}

}  // namespace
