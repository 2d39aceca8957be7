#include "actions/audiocd/AudioCdDevice.h"

#include <cstddef>
#include <cstring>
#include <winioctl.h>

#include "vcl/CdAudio.h"
#include "vcl/Trace.h"

namespace Actions {

std::vector<std::wstring> FindCdDrives() {
  std::vector<std::wstring> drives;
  const DWORD mask = GetLogicalDrives();
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    if (!(mask & (1u << (letter - L'A')))) continue;
    const std::wstring root = CdDriveName(letter) + L"\\";
    if (GetDriveTypeW(root.c_str()) == DRIVE_CDROM) drives.push_back(CdDriveName(letter));
  }
  return drives;
}

bool IsCdDrive(const std::wstring& drive) { return GetDriveTypeW((drive + L"\\").c_str()) == DRIVE_CDROM; }

bool HoldsAudioCd(const std::wstring& drive) {
  const std::wstring root = drive + L"\\";
  if (GetDriveTypeW(root.c_str()) != DRIVE_CDROM) return false;
  wchar_t label[64] = {};
  // A drive without a disc has no volume information: no audio CD.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const BOOL ok = GetVolumeInformationW(root.c_str(), label, 64, nullptr, nullptr, nullptr, nullptr, 0);
  SetErrorMode(oldMode);
  return ok && std::wstring_view(label) == AudioCdLabel;
}

void TMciCdPlayer::Run(const std::wstring& drive, TCdCode code) {
  TCdAudio cd(drive);
  switch (code) {
    case TCdCode::Play: cd.Play(); break;
    case TCdCode::Pause: cd.Pause(); break;
    case TCdCode::Stop: cd.Stop(); break;
    case TCdCode::Next: cd.Next(); break;
    case TCdCode::Previous: cd.Previous(); break;
    default: break;
  }
}

void FillMechanismStatusRequest(TMechanismStatusRequest& r) {
  std::memset(&r, 0, sizeof r);
  r.Header.Length = sizeof(SCSI_PASS_THROUGH);
  r.Header.CdbLength = 12;
  r.Header.SenseInfoLength = 0;
  r.Header.DataIn = SCSI_IOCTL_DATA_IN;
  r.Header.DataTransferLength = sizeof r.Data;
  r.Header.TimeOutValue = 10;
  r.Header.DataBufferOffset = offsetof(TMechanismStatusRequest, Data);
  r.Header.SenseInfoOffset = 0;
  r.Header.Cdb[0] = 0xBD;  // MECHANISM STATUS
  // The allocation length is big-endian in bytes 8-9: 8 bytes, the status header.
  r.Header.Cdb[9] = 8;
}

bool DoorOpenIn(const TMechanismStatusRequest& answer) { return (answer.Data[1] & 0x10) != 0; }

namespace {

HANDLE OpenDrive(wchar_t letter, DWORD access) {
  const std::wstring device = std::wstring(L"\\\\.\\") + letter + L":";
  return CreateFileW(device.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

void Control(wchar_t letter, DWORD code) {
  HANDLE drive = OpenDrive(letter, GENERIC_READ);
  if (drive == INVALID_HANDLE_VALUE) {
    Trace(L"CD tray: the drive could not be opened");
    return;
  }
  DWORD returned = 0;
  if (!DeviceIoControl(drive, code, nullptr, 0, nullptr, 0, &returned, nullptr))
    Trace(L"CD tray: the drive refused the request (" + std::to_wstring(GetLastError()) + L")");
  CloseHandle(drive);
}

}  // namespace

bool TDeviceCdTray::DoorOpen(wchar_t letter) {
  HANDLE drive = OpenDrive(letter, GENERIC_READ | GENERIC_WRITE);
  if (drive == INVALID_HANDLE_VALUE) return false;  // counts as closed: the tray opens
  TMechanismStatusRequest request;
  FillMechanismStatusRequest(request);
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(drive, IOCTL_SCSI_PASS_THROUGH, &request, sizeof request, &request, sizeof request,
                                  &returned, nullptr);
  CloseHandle(drive);
  return ok && DoorOpenIn(request);
}

void TDeviceCdTray::Load(wchar_t letter) { Control(letter, IOCTL_DISK_LOAD_MEDIA); }
void TDeviceCdTray::Eject(wchar_t letter) { Control(letter, IOCTL_DISK_EJECT_MEDIA); }

}  // namespace Actions
