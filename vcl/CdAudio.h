// An audio CD played through MCI's "cdaudio" device: opened shareable on one
// drive, commanded, closed when the object goes. A failure of MCI raises
// EMciError with the system's text (the device is still closed by the destructor).
#pragma once
#include <string>

#include "vcl/Exceptions.h"

class EMciError : public Exception {
 public:
  EMciError(String message, unsigned long code) : Exception(std::move(message)), ErrorCode(code) {}
  unsigned long ErrorCode;
};

class TCdAudio {
 public:
  // drive: "E:".
  explicit TCdAudio(const std::wstring& drive);
  ~TCdAudio();
  TCdAudio(const TCdAudio&) = delete;
  TCdAudio& operator=(const TCdAudio&) = delete;

  void Play();
  // Pauses a playing disc; resumes a paused one.
  void Pause();
  void Stop();
  // The next or the previous track (the first after the last, and back).
  void Next();
  void Previous();

 private:
  unsigned long mode();
  unsigned long status(unsigned long item);
  void playTrack(unsigned long track);
  unsigned deviceId_ = 0;
};
