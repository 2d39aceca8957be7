// The CD drives of this machine and what the audio-CD action does to them: the
// drive list, the gate of the audio commands (a CD-ROM drive holding a disc
// labelled "Audio CD"), the audio commands through MCI (vcl/CdAudio.h), and the
// tray through the drive's own requests. The audio commands and the tray are
// seams (ICdPlayer, ICdTray) so that tests record them: no drive exists there.
#pragma once
#include <string>
#include <vector>

#include "actions/audiocd/AudioCdCommand.h"
#include "vcl/Win.h"

#include <ntddscsi.h>

namespace Actions {

// The CD-ROM drives ("D:", "E:"...), each once, in letter order.
std::vector<std::wstring> FindCdDrives();
// Whether drive ("E:") is a CD-ROM drive.
bool IsCdDrive(const std::wstring& drive);
// Whether drive ("E:") is a CD-ROM drive with an audio CD in it.
bool HoldsAudioCd(const std::wstring& drive);

class ICdPlayer {
 public:
  virtual ~ICdPlayer() = default;
  // One of Play..Previous on the drive; throws when the device fails.
  virtual void Run(const std::wstring& drive, TCdCode code) = 0;
};

// MCI's cdaudio device, opened for the one command and closed again.
class TMciCdPlayer final : public ICdPlayer {
 public:
  void Run(const std::wstring& drive, TCdCode code) override;
};

// Runs on the tray worker's thread.
class ICdTray {
 public:
  virtual ~ICdTray() = default;
  virtual bool DoorOpen(wchar_t letter) = 0;
  virtual void Load(wchar_t letter) = 0;
  virtual void Eject(wchar_t letter) = 0;
};

// The drive's own requests: MECHANISM STATUS through SCSI pass-through, then
// IOCTL_DISK_LOAD_MEDIA or IOCTL_DISK_EJECT_MEDIA.
class TDeviceCdTray final : public ICdTray {
 public:
  bool DoorOpen(wchar_t letter) override;
  void Load(wchar_t letter) override;
  void Eject(wchar_t letter) override;
};

// The MECHANISM STATUS request in the system's own pass-through layout (its
// header is larger in a 64-bit process), the sense area after it and the data
// at an 8-aligned offset; one buffer for the request and the answer.
struct TMechanismStatusRequest {
  SCSI_PASS_THROUGH Header;
  UCHAR Sense[32];
  alignas(8) UCHAR Data[192];
};
void FillMechanismStatusRequest(TMechanismStatusRequest& request);
// The door-open bit of the answer's header.
bool DoorOpenIn(const TMechanismStatusRequest& answer);

}  // namespace Actions
