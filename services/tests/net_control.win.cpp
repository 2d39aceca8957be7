// The network connections list: the real "no manager" path (wine has no network
// sharing manager) and a fake manager for the listing, the live state and errors.
#include <gtest/gtest.h>

#include "services/NetControl.h"
#include "services/tests/FakeSharingManager.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class NetControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lan1 = new TFakeConnection(L"Local Area Connection", NCM_LAN);
    lan2 = new TFakeConnection(L"Local Area Connection", NCM_LAN);
    dial = new TFakeConnection(L"Provider", NCM_PHONE);
    manager = new TFakeManager;
    manager->items = {lan1, lan2, dial};
  }
  void TearDown() override {
    for (auto* c : {lan1, lan2, dial}) c->Release();
    manager->Release();
  }
  TNetSharingManagerFactory Factory() {
    return [this](INetSharingManager** out) {
      manager->AddRef();
      *out = manager;
      return S_OK;
    };
  }
  TFakeConnection *lan1, *lan2, *dial;
  TFakeManager* manager;
};

TNTNetConnection& Item(TCollection& c, int i) { return *static_cast<TNTNetConnection*>(c.Items(i)); }

TEST(NetControlSystem, WithoutAManagerTheListIsEmpty) {
  InitComSecurity();
  TNTFirewall firewall(nullptr);
  EXPECT_EQ(firewall.Connections().Count(), 0);
  EXPECT_EQ(firewall.Connections().Count(), 0) << "asking again is harmless";
}

TEST_F(NetControlTest, ListsEveryConnectionInOrderWithDuplicateNames) {
  TNTFirewall firewall(nullptr, Factory());
  TCollection& list = firewall.Connections();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(Item(list, 0).Name(), L"Local Area Connection");
  EXPECT_EQ(Item(list, 1).Name(), L"Local Area Connection");
  EXPECT_EQ(Item(list, 2).Name(), L"Provider");
  EXPECT_EQ(Item(list, 0).MediaType(), static_cast<unsigned>(NCM_LAN));
  EXPECT_EQ(Item(list, 2).MediaType(), static_cast<unsigned>(NCM_PHONE));
  firewall.Connections();
  EXPECT_EQ(manager->enumerations, 1) << "listed once per component";
}

TEST_F(NetControlTest, StatusIsReadAfreshAndCommandsReachTheConnection) {
  TNTFirewall firewall(nullptr, Factory());
  TNTNetConnection& first = Item(firewall.Connections(), 0);
  EXPECT_EQ(first.Status(), 2u);
  lan1->status = NCS_DISCONNECTED;
  EXPECT_EQ(first.Status(), 0u) << "the link went down after the listing";
  first.Connect();
  first.Disconnect();
  EXPECT_EQ(lan1->connects, 1);
  EXPECT_EQ(lan1->disconnects, 1);
  EXPECT_EQ(lan2->connects, 0);
}

TEST_F(NetControlTest, FailuresRaiseTheirResult) {
  TNTFirewall firewall(nullptr, Factory());
  dial->connectResult = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  try {
    Item(firewall.Connections(), 2).Connect();
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  }
  manager->enumResult = E_ACCESSDENIED;
  TNTFirewall second(nullptr, Factory());
  EXPECT_THROW(second.Connections(), EOleSysError);
}

// A connection whose properties cannot be read has no name to find it by: the
// others are listed without it, and no empty entry stands in its place.
TEST_F(NetControlTest, AConnectionWithoutPropertiesIsLeftOutOfTheList) {
  lan2->propertiesResult = E_ACCESSDENIED;
  TNTFirewall firewall(nullptr, Factory());
  TCollection* list = nullptr;
  ASSERT_NO_THROW(list = &firewall.Connections());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(Item(*list, 0).Name(), L"Local Area Connection");
  EXPECT_EQ(Item(*list, 1).Name(), L"Provider");
  lan2->propertiesResult = S_OK;
}

TEST_F(NetControlTest, TheComponentReleasesWhatItHeld) {
  {
    TNTFirewall firewall(nullptr, Factory());
    ASSERT_EQ(firewall.Connections().Count(), 3);
    EXPECT_GT(lan1->refs.load(), 1u);
  }
  EXPECT_EQ(lan1->refs.load(), 1u);
  EXPECT_EQ(dial->refs.load(), 1u);
  EXPECT_EQ(manager->refs.load(), 1u);
}

TEST_F(NetControlTest, AWorkerThreadUsesItsOwnApartment) {
  std::atomic<int> count{-1};
  HRESULT during = E_FAIL, after = E_FAIL;
  std::thread worker([&] {
    {
      TNTFirewall firewall(nullptr, Factory());
      count = firewall.Connections().Count();
      Item(firewall.Connections(), 1).Disconnect();
      during = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (SUCCEEDED(during)) CoUninitialize();
    }
    // The component's apartment ended with it: this is a first initialisation again.
    after = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(after)) CoUninitialize();
  });
  worker.join();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(lan2->disconnects, 1);
  EXPECT_EQ(during, S_FALSE) << "open while the component lives";
  EXPECT_EQ(after, S_OK) << "closed once it went";
}

}  // namespace
