// iTunes through its automation object "iTunes.Application". Creating it can
// start iTunes and take seconds, so each command runs on a worker thread of its
// own with its own copy of the command, and hands its result back to the main
// loop, where the popup is shown when it comes: nothing waits for a worker.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actions/mediaplayer/PlayerCommands.h"

// The few members of the automation object the action uses.
class IITunesApp {
 public:
  virtual ~IITunesApp() = default;
  virtual int PlayerState() = 0;  // 0 stopped, 1 playing, 2 fast forward, 3 rewind
  // PlayPause, Resume, Pause, NextTrack, PreviousTrack, Stop.
  virtual void Call(const wchar_t* method) = 0;
  // PlayerPosition (seconds), SoundVolume (per cent).
  virtual int Get(const wchar_t* property) = 0;
  virtual void Put(const wchar_t* property, int value) = 0;
  // CurrentTrack's Location, TrackNumber, Duration, and PlayerPosition, PlayerState.
  virtual TPlayerInfo Info() = 0;
};

// Makes the object on the worker thread (inside its COM apartment); null or an
// exception when there is none.
using TITunesFactory = std::function<std::unique_ptr<IITunesApp>()>;
// The registered "iTunes.Application", driven by its names (IDispatch).
std::unique_ptr<IITunesApp> CreateITunesApplication();

// One command on the object, as the table says.
void RunITunesCommand(IITunesApp& app, TPlayerCommand command, int amount);

class TITunesWorkers {
 public:
  // onInfo runs on the main loop for each worker that was asked for its track and
  // got it.
  using TInfoDone = std::function<void(TPlayerCommand, const TPlayerInfo&)>;
  TITunesWorkers(TITunesFactory factory, TInfoDone onInfo);
  // Workers still running are left to end by themselves; what they report then
  // reaches nothing.
  ~TITunesWorkers();
  TITunesWorkers(const TITunesWorkers&) = delete;
  TITunesWorkers& operator=(const TITunesWorkers&) = delete;

  void Start(TPlayerCommand command, int amount, bool wantInfo);
  // Workers started and not yet ended.
  int Running() const;

 private:
  struct TShared;
  void deliver();
  TITunesFactory factory_;
  TInfoDone onInfo_;
  std::shared_ptr<TShared> shared_;
};
