// The tab strip on its own, without pages: a control that makes its tabs itself
// selects them by click and keys, asks OnChanging first and tells OnChange after,
// passes over a disabled tab, and starts from its first tab once loaded. The page
// control hides and shows its pages' tabs when asked through the strip.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "controls/extended/VyTabs.h"
#include "controls/extended/tests/VyPagesTest.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// A strip of three tabs of its own.
class TWordTabs : public Vy::TVyCustomTabControl {
  QORN_CLASS(TWordTabs, Vy::TVyCustomTabControl)
 public:
  explicit TWordTabs(TComponent* AOwner) : TVyCustomTabControl(AOwner) {
    for (const wchar_t* word : {L"One", L"Two", L"Three"}) FTabs.Add().Caption = word;
  }
  void DisableTab(int i) {
    FTabs[i].Enabled = false;
    TabsChanged();
  }
};
QORN_REGISTER_CLASS(TWordTabs);

class TTestStripForm : public TForm {
  QORN_CLASS(TTestStripForm, TForm)
 public:
  explicit TTestStripForm(TComponent* AOwner) : TForm(AOwner) {}
};
QORN_REGISTER_CLASS(TTestStripForm);

namespace {

using namespace std::chrono_literals;

const char* kStripForm = R"(object F: TTestStripForm
  Left = 60
  Top = 60
  Width = 320
  Height = 140
  Caption = 'Strip'
  object Tabs: TWordTabs
    Left = 8
    Top = 8
    Width = 290
    Height = 80
    TabIndex = 2
    TabStyle = tsRoundCorners
  end
end
)";

class VyStrip : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(CreateFormNew<TTestStripForm>(nullptr));
    ReadComponentFromText(form.get(), kStripForm, L"TEST");
    tabs = dynamic_cast<TWordTabs*>(form->FindComponent(L"Tabs"));
    ASSERT_TRUE(tabs);
    tabs->OnChanging = [this](TObject*, int index, bool& allow) {
      log.push_back(L"changing " + std::to_wstring(index));
      allow = allowChange;
    };
    tabs->OnChange = [this](TObject*) { log.push_back(L"change " + std::to_wstring(tabs->GetTabIndex())); };
    tabs->OnTabClick = [this](TObject*) { log.push_back(L"click"); };
    form->Show();
    Pump(60ms);
  }
  void TearDown() override {
    form.reset();
    Pump(10ms);
  }
  void ClickTab(int i) {
    const TRect r = tabs->TabClientRect(i);
    const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 + 2);
    SendMessageW(tabs->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs->GetHandle(), WM_LBUTTONUP, 0, at);
  }
  void Key(WORD key) { SendMessageW(tabs->GetHandle(), WM_KEYDOWN, key, 0); }
  std::unique_ptr<TTestStripForm> form;
  TWordTabs* tabs = nullptr;
  std::vector<std::wstring> log;
  bool allowChange = true;
};

TEST_F(VyStrip, LoadedStartsFromTheFirstTabWhateverWasStreamed) {
  EXPECT_EQ(tabs->TabCount(), 3);
  EXPECT_EQ(tabs->GetTabIndex(), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "vy_tab_strip.png"));
}

TEST_F(VyStrip, ClicksAndKeysAskFirstAndPassOverADisabledTab) {
  ClickTab(2);
  EXPECT_EQ(tabs->GetTabIndex(), 2);
  tabs->DisableTab(0);
  Key(VK_RIGHT);
  EXPECT_EQ(tabs->GetTabIndex(), 1) << "wrapped round past the disabled first tab";
  EXPECT_EQ(log,
            (std::vector<std::wstring>{L"changing 2", L"change 2", L"click", L"changing 1", L"change 1", L"click"}));
  log.clear();
  ClickTab(0);
  EXPECT_TRUE(log.empty()) << "a disabled tab is not even asked about";
  allowChange = false;
  ClickTab(2);
  tabs->SetTabIndex(2);
  EXPECT_EQ(tabs->GetTabIndex(), 1) << "refused";
  EXPECT_EQ(log, (std::vector<std::wstring>{L"changing 2", L"changing 2"}));
}

TEST_F(VyPages, AllTabsHideAndShowThroughTheStrip) {
  Vy::TVyCustomTabControl& strip = *pages;
  strip.HideAllTabs();
  EXPECT_EQ(strip.TabCount(), 0);
  EXPECT_FALSE(second->GetTabVisible());
  strip.ShowAllTabs();
  EXPECT_EQ(strip.TabCount(), 3);
  EXPECT_TRUE(third->GetTabVisible());
}

}  // namespace
