// The network executor for real against stand-ins: a remote-access library that
// keeps its entries and connections in a file and logs every call (loaded by its
// path under a name of its own, as the program loads "rasapi32.dll" by name), and
// a sharing manager whose LAN connections the test sets.
#include <gtest/gtest.h>

#include "actions/network/NetworkAction.h"
#include "actions/tests/RecordingNotices.h"
#include "displays/OnScreenDisplays.h"
#include "model/Texts.h"
#include "testing/PumpApplication.h"
#include "services/tests/FakeSharingManager.h"
#include "testing/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Actions;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class DialUpRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"QORN_FAKE_RAS", state.wstring().c_str());
    // Under its own name: wine takes its own library for "rasapi32.dll", wherever
    // the file, unless the program starts with an override (the Qorn test does).
    fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "rasapi32.dll", dir / "ras_standin.dll");
  }
  void TearDown() override { SetEnvironmentVariableW(L"QORN_FAKE_RAS", nullptr); }
  std::wstring Fake() const { return (dir / "ras_standin.dll").wstring(); }
  void Machine(const std::string& lines) {
    std::ofstream(state, std::ios::trunc) << lines;
    fs::remove(log());
  }
  fs::path log() const { return fs::path(state) += ".log"; }
  std::string Log() const {
    std::stringstream text;
    text << std::ifstream(log()).rdbuf();
    return text.str();
  }
  std::string State() const {
    std::stringstream text;
    text << std::ifstream(state).rdbuf();
    return text.str();
  }
  void Press(TNetworkExecutor& executor, int sub, const std::string& params) {
    TActionContext context{params, {}};
    executor.Execute(sub, 0, context);
  }

  qorn::testing::TempDir dir{"dialup"};
  fs::path state = dir / "ras.txt";
};

const std::string Entries = "entry Home ISP\nentry Work VPN\n";
const std::string HomeIsp = "conname:Home ISP;conname|conntype:1;conntype|";
const std::string WorkVpn = "conname:Work VPN;conname|conntype:1;conntype|";

TEST_F(DialUpRun, EachSubCodeFromTheStateOfTheEntry) {
  struct Case {
    const char* name;
    std::string machine;
    int sub;
    std::string params;
    std::string log;     // the calls after the listing
    std::string active;  // the connections afterwards
  } cases[] = {
      {"connect to the first active entry dials nothing", Entries + "active Home ISP\n", 1, HomeIsp,
       "RasEnumConnectionsA 1\n", "active Home ISP\n"},
      {"connect dials with the saved parameters", Entries, 1, HomeIsp,
       "RasEnumConnectionsA 0\nRasGetEntryDialParamsA Home ISP\nRasDialA Home ISP\n", "active Home ISP\n"},
      {"disconnect of the second active one hangs it up", Entries + "active Home ISP\nactive Work VPN\n", 2, WorkVpn,
       "RasEnumConnectionsA 2\nRasHangUpA Work VPN\n", "active Home ISP\n"},
      {"disconnect of an entry not active", Entries + "active Home ISP\n", 2, WorkVpn, "RasEnumConnectionsA 1\n",
       "active Home ISP\n"},
      {"toggle of an active one hangs up", Entries + "active Work VPN\nactive Home ISP\n", 4, HomeIsp,
       "RasEnumConnectionsA 2\nRasHangUpA Home ISP\n", "active Work VPN\n"},
      {"toggle of one not active dials", Entries, 4, WorkVpn,
       "RasEnumConnectionsA 0\nRasGetEntryDialParamsA Work VPN\nRasDialA Work VPN\n", "active Work VPN\n"},
      {"reconnect hangs up and dials", Entries + "active Home ISP\n", 3, HomeIsp,
       "RasEnumConnectionsA 1\nRasHangUpA Home ISP\nRasGetEntryDialParamsA Home ISP\nRasDialA Home ISP\n",
       "active Home ISP\n"},
      {"an entry not in the phone book dials nothing", Entries, 1, "conname:Nowhere;conname|conntype:1;conntype|",
       "RasEnumConnectionsA 0\nRasGetEntryDialParamsA unknown Nowhere\n", ""},
      {"a failed dial is hung up", Entries + "dial fails\n", 1, HomeIsp,
       "RasEnumConnectionsA 0\nRasGetEntryDialParamsA Home ISP\nRasDialA Home ISP\nRasDialA failed Home ISP\n"
       "RasHangUpA the failed dial\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine(c.machine);
    TNetworkExecutor executor(MakeRasDialUp(Fake()));
    Press(executor, c.sub, c.params);
    ASSERT_TRUE(executor.WaitIdle(20s));
    ASSERT_TRUE(fs::exists(log())) << "the stand-in library was not loaded";
    EXPECT_EQ(Log(), c.log);
    std::string active;
    std::istringstream lines(State());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("active ", 0) == 0) active += line + "\n";
    EXPECT_EQ(active, c.active);
  }
}

// Nothing is called, and the key is told: a computer without dial-up entries
// offers none to choose, so its key has none. The codes that do nothing stay quiet.
TEST_F(DialUpRun, WithoutANameOrAKnownKindNothingIsCalled) {
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  for (const std::string& params :
       {std::string(""), std::string("conntype:1;conntype|"), std::string("conname:-;conname|conntype:1;conntype|"),
        std::string("conname:Home ISP;conname|"), std::string("conname:Home ISP;conname|conntype:7;conntype|")}) {
    Machine(Entries + "active Home ISP\n");
    notices.texts.clear();
    {
      TNetworkExecutor executor(MakeRasDialUp(Fake()));
      for (int sub = 1; sub <= 9; ++sub) Press(executor, sub, params);
      ASSERT_TRUE(executor.WaitIdle(20s));
      Pump(100ms);
    }
    EXPECT_FALSE(fs::exists(log())) << params;
    EXPECT_EQ(notices.texts, std::vector<std::wstring>(4, L"5 No connection is set for this key.")) << params;
  }
  SetOnScreenDisplays(nullptr);
}

TEST_F(DialUpRun, AFiveSecondDialRunsOffTheCallersThread) {
  Machine(Entries + "dial slow\n");
  TNetworkExecutor executor(MakeRasDialUp(Fake()));
  Press(executor, 1, HomeIsp);
  EXPECT_FALSE(executor.WaitIdle(500ms)) << "the press came back while the dial goes on";
  ASSERT_TRUE(executor.WaitIdle(20s));
  EXPECT_NE(Log().find("RasDialA Home ISP"), std::string::npos);
}

TEST_F(DialUpRun, WithoutTheLibraryNothingHappens) {
  TNetworkExecutor executor(MakeRasDialUp((dir / "missing" / "rasapi32.dll").wstring()));
  Press(executor, 4, HomeIsp);
  EXPECT_TRUE(executor.WaitIdle(20s));
}

// The key's notice showed at the press; a dial that then fails is told after it.
TEST_F(DialUpRun, ADialThatFailsIsTold) {
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  const struct {
    const char* name;
    std::string machine;
    std::string params;
    std::vector<std::wstring> told;
  } cases[] = {
      {"the dial fails", Entries + "dial fails\n", HomeIsp, {L"5 The connection was not made: Home ISP"}},
      {"no such entry", Entries, "conname:Nowhere;conname|conntype:1;conntype|",
       {L"5 The connection was not made: Nowhere"}},
      {"the dial works", Entries, HomeIsp, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Machine(c.machine);
    notices.texts.clear();
    TNetworkExecutor executor(MakeRasDialUp(Fake()));
    Press(executor, 1, c.params);
    ASSERT_TRUE(executor.WaitIdle(20s));
    // The teller posts to the main loop before the dial thread is idle.
    Pump(100ms);
    EXPECT_EQ(notices.texts, c.told);
  }
  // Like every notice, not over a full-screen program.
  Machine(Entries + "dial fails\n");
  notices.texts.clear();
  {
    TNetworkExecutor executor(MakeRasDialUp(Fake()), CreateSystemNetSharingManager, nullptr, [] { return true; });
    Press(executor, 1, HomeIsp);
    ASSERT_TRUE(executor.WaitIdle(20s));
    Pump(100ms);
  }
  EXPECT_TRUE(notices.texts.empty());
  SetOnScreenDisplays(nullptr);
}

// The language the user changed to while the dial ran: the failure is worded
// when it is told, never in the language the program started in.
struct TSwitchedTexts final : ITexts {
  bool switched = false;
  std::wstring GetLngString(std::wstring_view, std::wstring_view otherwise) const override {
    return std::wstring(otherwise);
  }
  std::wstring GetLngMessage(std::wstring_view name) const override {
    if (name != L"DialFailed") return L"";
    return switched ? L"Keine Verbindung:" : L"Not connected:";
  }
  bool IsRusLang() const override { return false; }
};

TEST_F(DialUpRun, AFailedDialIsToldInTheLanguageOfTheMoment) {
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  Machine(Entries + "dial fails\n");
  TSwitchedTexts texts;
  {
    TNetworkExecutor executor(MakeRasDialUp(Fake()), CreateSystemNetSharingManager, &texts);
    texts.switched = true;
    Press(executor, 1, HomeIsp);
    ASSERT_TRUE(executor.WaitIdle(20s));
    EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty(); }, 10s)) << "the failure was not told";
  }
  SetOnScreenDisplays(nullptr);
  EXPECT_EQ(notices.texts, std::vector<std::wstring>{L"5 Keine Verbindung: Home ISP"});
}

class LanRun : public ::testing::Test {
 protected:
  void SetUp() override {
    first = new TFakeConnection(L"Local Area Connection", NCM_LAN);
    second = new TFakeConnection(L"Local Area Connection", NCM_LAN);
    manager = new TFakeManager;
    manager->items = {first, second};
  }
  void TearDown() override {
    for (auto* c : {first, second}) c->Release();
    manager->Release();
  }
  TNetSharingManagerFactory Factory() {
    return [this](INetSharingManager** out) {
      manager->AddRef();
      *out = manager;
      return S_OK;
    };
  }
  void Press(int sub, const char* name = "Local Area Connection") {
    TNetworkExecutor executor(nullptr, Factory());
    TActionContext context{std::string("conname:") + name + ";conname|conntype:2;conntype|", {}};
    executor.Execute(sub, 0, context);
    ASSERT_TRUE(executor.WaitIdle(20s));
  }
  TFakeConnection *first, *second;
  TFakeManager* manager;
};

TEST_F(LanRun, EachSubCodeActsOnTheLastConnectionOfTheName) {
  struct Case {
    int sub;
    NETCON_STATUS status;
    int connects, disconnects;
  } cases[] = {
      {1, NCS_DISCONNECTED, 1, 0}, {1, NCS_CONNECTED, 0, 0},    {2, NCS_CONNECTED, 0, 1}, {2, NCS_CONNECTING, 0, 0},
      {3, NCS_CONNECTED, 1, 1},    {3, NCS_DISCONNECTED, 1, 0}, {4, NCS_CONNECTED, 0, 1}, {4, NCS_DISCONNECTED, 1, 0},
      {4, NCS_CONNECTING, 1, 0},  // on its way up: toggled to Connect
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub) + " status " + std::to_string(c.status));
    first->connects = first->disconnects = second->connects = second->disconnects = 0;
    first->status = second->status = c.status;
    Press(c.sub);
    EXPECT_EQ(second->connects, c.connects);
    EXPECT_EQ(second->disconnects, c.disconnects);
    EXPECT_EQ(first->connects + first->disconnects, 0) << "the last of the name is taken";
  }
  second->connects = second->disconnects = 0;
  Press(4, "Wireless");
  EXPECT_EQ(second->connects + second->disconnects, 0) << "no connection of that name";
}

TEST_F(LanRun, AComErrorEndsOnlyItsWorker) {
  manager->enumResult = E_ACCESSDENIED;
  Press(4);
  manager->enumResult = S_OK;
  second->status = NCS_DISCONNECTED;
  second->connectResult = E_FAIL;  // raises from Connect
  Press(4);
  EXPECT_EQ(second->connects, 1);
  second->connectResult = S_OK;
  Press(4);
  EXPECT_EQ(second->connects, 2) << "the program goes on";
}

TEST_F(LanRun, TwoQuickTogglesAreTwoWorkersEachOnTheStateItReads) {
  second->status = NCS_CONNECTED;
  TNetworkExecutor executor(nullptr, Factory());
  TActionContext context{"conname:Local Area Connection;conname|conntype:2;conntype|", {}};
  executor.Execute(4, 0, context);
  executor.Execute(4, 0, context);
  ASSERT_TRUE(executor.WaitIdle(20s));
  EXPECT_EQ(second->disconnects, 2);
  EXPECT_EQ(manager->enumerations, 2) << "each worker lists the connections itself";
}

}  // namespace
