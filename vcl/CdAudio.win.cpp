#include "vcl/CdAudio.h"

#include "vcl/Win.h"

#include "vcl/ScopeGuards.h"

#include <mmsystem.h>

namespace {

void Check(MCIERROR error) {
  if (error == 0) return;
  wchar_t text[256] = {};
  if (!mciGetErrorStringW(error, text, 256)) wcscpy(text, L"MCI error");
  throw EMciError(text, error);
}

}  // namespace

TCdAudio::TCdAudio(const std::wstring& drive) {
  MCI_OPEN_PARMSW open{};
  open.lpstrDeviceType = reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(MCI_DEVTYPE_CD_AUDIO));
  open.lpstrElementName = drive.c_str();
  Check(mciSendCommandW(0, MCI_OPEN,
                        MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE | MCI_WAIT,
                        reinterpret_cast<DWORD_PTR>(&open)));
  deviceId_ = open.wDeviceID;
  // A constructor that throws runs no destructor: the open device is closed here.
  const TOnFailure closed([this] { mciSendCommandW(deviceId_, MCI_CLOSE, MCI_WAIT, 0); });
  MCI_SET_PARMS set{};
  set.dwTimeFormat = MCI_FORMAT_TMSF;
  Check(mciSendCommandW(deviceId_, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&set)));
}

TCdAudio::~TCdAudio() {
  if (deviceId_) mciSendCommandW(deviceId_, MCI_CLOSE, MCI_WAIT, 0);
}

unsigned long TCdAudio::status(unsigned long item) {
  MCI_STATUS_PARMS s{};
  s.dwItem = item;
  Check(mciSendCommandW(deviceId_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&s)));
  return static_cast<unsigned long>(s.dwReturn);
}

unsigned long TCdAudio::mode() { return status(MCI_STATUS_MODE); }

void TCdAudio::Play() {
  MCI_PLAY_PARMS play{};
  Check(mciSendCommandW(deviceId_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)));
}

void TCdAudio::Pause() {
  MCI_GENERIC_PARMS generic{};
  if (mode() == MCI_MODE_PAUSE) Play();  // the cdaudio device resumes by playing from where it stopped
  else Check(mciSendCommandW(deviceId_, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic)));
}

void TCdAudio::Stop() {
  MCI_GENERIC_PARMS generic{};
  Check(mciSendCommandW(deviceId_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic)));
}

void TCdAudio::playTrack(unsigned long track) {
  MCI_PLAY_PARMS play{};
  play.dwFrom = MCI_MAKE_TMSF(track, 0, 0, 0);
  Check(mciSendCommandW(deviceId_, MCI_PLAY, MCI_FROM, reinterpret_cast<DWORD_PTR>(&play)));
}

void TCdAudio::Next() {
  const unsigned long tracks = status(MCI_STATUS_NUMBER_OF_TRACKS);
  const unsigned long current = status(MCI_STATUS_CURRENT_TRACK);
  playTrack(current >= tracks ? 1 : current + 1);
}

void TCdAudio::Previous() {
  const unsigned long tracks = status(MCI_STATUS_NUMBER_OF_TRACKS);
  const unsigned long current = status(MCI_STATUS_CURRENT_TRACK);
  playTrack(current <= 1 ? tracks : current - 1);
}
