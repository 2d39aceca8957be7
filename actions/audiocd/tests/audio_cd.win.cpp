// The audio-CD action: the door test's request in the system's pass-through
// layout, the tray worker one at a time (with a slow and a failing stand-in
// device), the audio commands refused for what is no audio CD, and what MCI and
// the drive requests do on a drive that is no CD drive; every key releases the
// modifiers the key road holds.
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <mmsystem.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>

#include "actions/ActionServices.h"
#include "actions/audiocd/AudioCdAction.h"
#include "testing/WinTesting.h"
#include "vcl/CdAudio.h"

using namespace Actions;

using namespace std::chrono_literals;
using qorn::testing::WaitFor;

namespace Actions {
std::unique_ptr<IActionExecutor> MakeAudioCdExecutor(const TActionServices& services);
}

namespace {

TEST(AudioCdDevice, MechanismStatusRequestInTheSystemsLayout) {
  TMechanismStatusRequest r;
  std::memset(&r, 0xCC, sizeof r);
  FillMechanismStatusRequest(r);
  EXPECT_EQ(r.Header.Length, sizeof(SCSI_PASS_THROUGH));
#ifdef _WIN64
  EXPECT_EQ(sizeof(SCSI_PASS_THROUGH), 56u) << "the 64-bit header, whose data offset is pointer-sized";
#endif
  EXPECT_EQ(r.Header.CdbLength, 12);
  EXPECT_EQ(r.Header.DataIn, SCSI_IOCTL_DATA_IN);
  EXPECT_EQ(r.Header.DataTransferLength, 192u);
  EXPECT_EQ(r.Header.TimeOutValue, 10u);
  EXPECT_EQ(r.Header.DataBufferOffset, offsetof(TMechanismStatusRequest, Data));
  EXPECT_EQ(r.Header.DataBufferOffset % 8, 0u);
  EXPECT_GE(r.Header.DataBufferOffset, sizeof(SCSI_PASS_THROUGH) + 32);
  EXPECT_EQ(r.Header.DataBufferOffset + 192, sizeof r);
  EXPECT_EQ(r.Header.SenseInfoLength, 0);
  const UCHAR cdb[16] = {0xBD, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(r.Header.Cdb, cdb, 16), 0);
  for (UCHAR b : r.Data) ASSERT_EQ(b, 0);

  r.Data[1] = 0x10;
  EXPECT_TRUE(DoorOpenIn(r));
  r.Data[1] = 0xEF;
  EXPECT_FALSE(DoorOpenIn(r));
}

struct TRecordingPlayer : ICdPlayer {
  std::vector<std::pair<std::wstring, TCdCode>> calls;
  void Run(const std::wstring& drive, TCdCode code) override { calls.emplace_back(drive, code); }
};

// A tray whose door test waits until the test lets it go, or fails at once.
struct TFakeTray : ICdTray {
  std::mutex lock;
  std::condition_variable changed;
  bool hold = false;
  bool fail = false;
  bool open = false;
  std::vector<std::string> calls;

  bool DoorOpen(wchar_t) override {
    std::unique_lock<std::mutex> l(lock);
    calls.push_back("door");
    if (fail) throw std::runtime_error("the drive went away");
    changed.wait(l, [&] { return !hold; });
    return open;
  }
  void Load(wchar_t letter) override {
    std::lock_guard<std::mutex> l(lock);
    calls.push_back("load " + std::string(1, static_cast<char>(letter)));
    open = false;
  }
  void Eject(wchar_t letter) override {
    std::lock_guard<std::mutex> l(lock);
    calls.push_back("eject " + std::string(1, static_cast<char>(letter)));
    open = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> l(lock);
      hold = false;
    }
    changed.notify_all();
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> l(lock);
    return calls;
  }
};

class AudioCdAction : public ::testing::Test {
 protected:
  std::shared_ptr<TRecordingPlayer> player = std::make_shared<TRecordingPlayer>();
  std::shared_ptr<TFakeTray> tray = std::make_shared<TFakeTray>();
  std::vector<std::wstring> told;
  // Every drive these tests name is a CD drive, whatever the machine has.
  TAudioCdAction action{player, tray, HoldsAudioCd, nullptr, [](const std::wstring&) { return true; },
                        [this](const TFailure& f) { told.push_back(f.Message + L" " + f.What); }};

  void Run(int code, const char* params) {
    TActionContext context{params, {}};
    action.Execute(code, 0, context);
  }
  void TearDown() override {
    tray->Release();
    EXPECT_TRUE(WaitFor([&] { return !action.TrayBusy(); }, 20s));
  }
};

TEST_F(AudioCdAction, TwoQuickPressesGiveOneEjectThenTheNextCloses) {
  tray->hold = true;
  Run(96, "E:");
  ASSERT_TRUE(action.TrayBusy());
  Run(96, "E:");  // while the first still runs
  tray->Release();
  ASSERT_TRUE(WaitFor([&] { return !action.TrayBusy(); }, 20s));
  EXPECT_EQ(tray->Calls(), (std::vector<std::string>{"door", "eject E"}));
  Run(96, "e:");
  ASSERT_TRUE(WaitFor([&] { return !action.TrayBusy(); }, 20s));
  EXPECT_EQ(tray->Calls(), (std::vector<std::string>{"door", "eject E", "door", "load E"}));
}

TEST_F(AudioCdAction, AWorkerThatFailsAtOnceLeavesTheKeyWorking) {
  tray->fail = true;
  for (int press = 0; press < 3; ++press) {
    Run(96, "E:");
    ASSERT_TRUE(WaitFor([&] { return !action.TrayBusy(); }, 20s));
  }
  EXPECT_EQ(tray->Calls().size(), 3u);
  tray->fail = false;
  Run(96, "E:");
  ASSERT_TRUE(WaitFor([&] { return tray->Calls().size() == 5; }, 20s));
  EXPECT_EQ(tray->Calls().back(), "eject E");
}

TEST_F(AudioCdAction, NoDriveOrNoAudioCdRunsNothing) {
  Run(96, "");
  Run(91, "");
  EXPECT_FALSE(action.TrayBusy());
  EXPECT_EQ(told, (std::vector<std::wstring>{L"CdNoDrive ", L"CdNoDrive "})) << "a key with no drive is told";
  told.clear();
  // C: is the prefix's hard disk: no CD-ROM drive, no audio CD
  for (int code = 91; code <= 95; ++code) Run(code, "C:");
  Run(97, "C:");
  Run(99, "C:");
  EXPECT_TRUE(player->calls.empty());
  EXPECT_TRUE(tray->Calls().empty());
  EXPECT_FALSE(HoldsAudioCd(L"C:"));
  EXPECT_TRUE(told.empty()) << "a drive with no audio CD stays quiet, as a data disc does";
}

// With the machine's own drives: a key whose drive is no CD drive (the hard disk,
// a letter that is not there) is told, its tray key too, and reaches no device.
TEST(AudioCdActionDrives, AKeyWhoseDriveIsNoCdDriveIsTold) {
  auto player = std::make_shared<TRecordingPlayer>();
  auto tray = std::make_shared<TFakeTray>();
  std::vector<std::wstring> told;
  TAudioCdAction action(player, tray, HoldsAudioCd, nullptr, IsCdDrive,
                        [&](const TFailure& f) { told.push_back(f.Message + L" " + f.What); });
  EXPECT_FALSE(IsCdDrive(L"C:"));
  for (const auto& [code, params] : {std::pair{91, "C:"}, {96, "q:"}, {97, "Q:"}}) {
    TActionContext context{params, {}};
    action.Execute(code, 0, context);
  }
  EXPECT_EQ(told, (std::vector<std::wstring>{L"CdDriveMissing C:", L"CdDriveMissing Q:"}));
  EXPECT_FALSE(action.TrayBusy());
  EXPECT_TRUE(player->calls.empty());
  EXPECT_TRUE(tray->Calls().empty());
}

// Every CD key, played or not, leaves the key road with no modifier held: the
// program's executor calls the reset the program lends it.
TEST(AudioCdModifiers, EachKeyReleasesTheHeldModifiers) {
  int resets = 0;
  TActionServices services;
  services.ResetModifiers = [&] { ++resets; };
  const std::unique_ptr<IActionExecutor> executor = MakeAudioCdExecutor(services);
  for (int code = 91; code <= 99; ++code) {
    TActionContext context{"", {}};  // no drive: nothing reaches a device
    executor->Execute(code, 0, context);
    EXPECT_EQ(resets, code - 90) << code;
  }
}

// The drives the gate lets through get the command, each its own; a failing
// device's error goes to the caller (the dispatcher, which shows no notice).
TEST(AudioCdActionGate, AudioCdReachesTheDeviceAndADataDiscDoesNot) {
  auto player = std::make_shared<TRecordingPlayer>();
  std::vector<std::wstring> asked;
  const auto anyDrive = [](const std::wstring&) { return true; };  // as if each were a CD drive
  TAudioCdAction action(
      player, std::make_shared<TFakeTray>(),
      [&](const std::wstring& drive) {
        asked.push_back(drive);
        return drive == L"E:";
      },
      nullptr, anyDrive);
  const std::pair<int, const char*> presses[]{{91, "e:"}, {92, "F:"}, {93, "E:"}, {94, "E"}, {95, "F:"}};
  for (const auto& [code, params] : presses) {
    TActionContext context{params, {}};
    action.Execute(code, 0, context);
  }
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"E:", L"F:", L"E:", L"E:", L"F:"}));
  EXPECT_EQ(player->calls, (std::vector<std::pair<std::wstring, TCdCode>>{
                               {L"E:", TCdCode::Play}, {L"E:", TCdCode::Stop}, {L"E:", TCdCode::Next}}));

  struct TFailingPlayer : ICdPlayer {
    void Run(const std::wstring&, TCdCode) override { throw EMciError(L"The device is not ready.", 276); }
  };
  TAudioCdAction failing(std::make_shared<TFailingPlayer>(), std::make_shared<TFakeTray>(),
                         [](const std::wstring&) { return true; }, nullptr, anyDrive);
  TActionContext context{"E:", {}};
  EXPECT_THROW(failing.Execute(91, 0, context), EMciError);
  EXPECT_TRUE(context.Notice.empty());
}

// What MCI and the drive requests answer where there is no CD drive: the cdaudio
// device refuses C: (wine's driver finds no CD behind it: "invalid file"), and
// answers a second open the same way, so the first left nothing held; the door
// reads closed, an eject of a drive that does not exist is no failure.
TEST(AudioCdDevice, RealDeviceOnADriveThatIsNoCdDrive) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      TCdAudio cd(L"C:");
      ADD_FAILURE() << "MCI's cdaudio device opened on C:";
    } catch (const EMciError& e) {
      EXPECT_EQ(e.ErrorCode, static_cast<unsigned long>(MCIERR_INVALID_FILE)) << e.Message();
      EXPECT_FALSE(e.Message().empty()) << "the system's text of the error";
    }
  }
  TDeviceCdTray real;
  EXPECT_FALSE(real.DoorOpen(L'C'));
  EXPECT_NO_THROW(real.Eject(L'Q'));
  for (const std::wstring& d : FindCdDrives()) EXPECT_NE(d, L"C:");
}

}  // namespace
