// The network settings page on a form, over the real binding access of an edit list
// and a live table: the machine's dial-up entries and LAN connections listed from
// stand-ins, what it shows of a binding without writing it, what each control
// stores, read back by the executor's own reader; a listing that fails leaves the
// page working; shots in both languages.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include "actions/network/NetworkCommand.h"
#include "actions/network/NetworkFrame.h"
#include "services/tests/FakeSharingManager.h"
#include "testing/PumpApplication.h"

namespace {

using namespace std::chrono_literals;

struct TListedDialUp final : IDialUp {
  std::vector<std::string> Entries() override { return {"Home ISP", "Work VPN"}; }
  std::vector<TDialConnection> Active() override { return {}; }
  bool Dial(const std::string&) override { return false; }
  void HangUp(std::uintptr_t) override {}
};

class NetworkPage : public TActionFrameTest<TFrameNet> {
 protected:
  void SetUp() override {
    TActionFrameTest<TFrameNet>::SetUp();
    lan = new TFakeConnection(L"Local Area Connection", NCM_LAN);
    wireless = new TFakeConnection(L"Wireless", NCM_LAN);
    manager = new TFakeManager;
    manager->items = {lan, wireless};
  }
  void TearDown() override {
    for (auto* c : {lan, wireless}) c->Release();
    manager->Release();
    TActionFrameTest<TFrameNet>::TearDown();
  }
  TFrameNet* OpenNet(const ITexts* texts = nullptr) {
    delete frame;
    frame = CreateFrame<TFrameNet>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->UseSources(std::make_unique<TListedDialUp>(), [this](INetSharingManager** out) {
      manager->AddRef();
      *out = manager;
      return S_OK;
    });
    TActionServices services;
    services.Texts = texts;
    frame->Use(services);
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  TFakeConnection *lan, *wireless;
  TFakeManager* manager;
};

std::vector<std::wstring> Lines(Flat::TFlatComboBox* combo) {
  std::vector<std::wstring> lines;
  for (int i = 0; i < combo->GetItems()->Count(); ++i) lines.push_back(combo->GetItems()->Strings(i));
  return lines;
}

TEST_F(NetworkPage, ShowsEachBindingWithoutWritingIt) {
  struct Case {
    std::uint8_t code;
    std::string params;
    int radio;
    bool dialUp, lan;
    std::wstring dialText, lanText;
  } cases[] = {
      {151, "conname:Work VPN;conname|conntype:1;conntype|", 1, true, false, L"Work VPN", L""},
      {154, "conname:Wireless;conname|conntype:2;conntype|", 4, false, true, L"", L"Wireless"},
      {152, "conname:Gone;conname|conntype:1;conntype|", 2, false, false, L"", L""},
      {153, "", 3, false, false, L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SetBinding(c.code, c.params);
    auto* f = OpenNet();
    EXPECT_EQ(Lines(f->FlatComboBox1), (std::vector<std::wstring>{L"Home ISP", L"Work VPN"}));
    EXPECT_EQ(Lines(f->FlatComboBox2), (std::vector<std::wstring>{L"Local Area Connection", L"Wireless"}));
    Flat::TFlatRadioButton* radios[] = {f->FlatRadioButton1, f->FlatRadioButton2, f->FlatRadioButton3,
                                        f->FlatRadioButton4};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(radios[r - 1]->GetChecked(), r == c.radio) << r;
    EXPECT_EQ(f->FlatRadioButton11->GetChecked(), c.dialUp);
    EXPECT_EQ(f->FlatRadioButton12->GetChecked(), c.lan);
    EXPECT_EQ(f->FlatComboBox1->GetText(), c.dialText);
    EXPECT_EQ(f->FlatComboBox2->GetText(), c.lanText);
    EXPECT_EQ(Stored(), c.params) << "showing writes nothing";
    EXPECT_EQ(StoredCode(), c.code);
  }
}

TEST_F(NetworkPage, EachControlStoresWhatTheExecutorReads) {
  SetBinding(21, "vol:5;vol|");
  auto* f = OpenNet();
  ClickRadio(f->FlatRadioButton4);
  EXPECT_EQ(StoredCode(), 154);
  EXPECT_EQ(Stored(), "") << "another type's parameters are dropped";
  ChooseItem(f->FlatComboBox1, 1);
  EXPECT_TRUE(f->FlatRadioButton11->GetChecked());
  TNetworkParams p = ReadNetworkParams(Stored());
  EXPECT_EQ(p.Name, "Work VPN");
  EXPECT_EQ(p.Kind, TConnectionKind::DialUp);
  ChooseItem(f->FlatComboBox2, 0);
  p = ReadNetworkParams(Stored());
  EXPECT_EQ(p.Name, "Local Area Connection");
  EXPECT_EQ(p.Kind, TConnectionKind::Lan);
  ClickRadio(f->FlatRadioButton11);
  EXPECT_EQ(ReadNetworkParams(Stored()).Name, "Work VPN") << "the kind button takes its own list's choice";
  ClickRadio(f->FlatRadioButton2);
  EXPECT_EQ(StoredCode(), 152);
  EXPECT_EQ(ReadNetworkParams(Stored()).Name, "Work VPN");
}

TEST_F(NetworkPage, AFailingLanListingLeavesThePageWorking) {
  manager->enumResult = E_ACCESSDENIED;
  SetBinding(151, "conname:Home ISP;conname|conntype:1;conntype|");
  auto* f = OpenNet();
  EXPECT_TRUE(Lines(f->FlatComboBox2).empty());
  EXPECT_EQ(f->FlatComboBox1->GetText(), L"Home ISP") << "the dial-up side still shows";
  ChooseItem(f->FlatComboBox1, 1);
  EXPECT_EQ(ReadNetworkParams(Stored()).Name, "Work VPN") << "the page still writes: its filling ended";
}

TEST_F(NetworkPage, ShotsInBothLanguages) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SetBinding(154, "conname:Home ISP;conname|conntype:1;conntype|");
    TLanguage texts(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(texts.SetLanguage(language));
    OpenNet(&texts);
    Shoot(language, L"Groups.Group27", std::wstring(L"actions_network_") + language + L".png");
  }
}

}  // namespace
