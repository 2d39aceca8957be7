// The executor of the media-player family (codes 31-37): one of seven commands
// to the player the binding names, the player started first when asked and not
// running, and a popup with its track when asked.
//
// Runs on the main loop after the key was answered. A player it started gets the
// command once its window is there, looked for on a timer (at most
// PlayerStartWaitMs); after that the command is dropped with a trace. iTunes runs
// on workers (ITunesPlayer.h), and its popup shows when a worker's result comes.
// A player that does not run (nor came within that time) is told in the text
// display (FailureNotices.h): its command would go nowhere.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionExecutors.h"
#include "actions/ActionServices.h"
#include "actions/FailureNotices.h"
#include "actions/mediaplayer/ITunesPlayer.h"
#include "actions/mediaplayer/MediaPlayerCommand.h"
#include "vcl/Timer.h"

class TShellLauncher;

namespace Actions {

inline constexpr std::uint64_t PlayerStartWaitMs = 5000;

class TPlayerInfoReader;

class TMediaPlayerAction final : public IActionExecutor {
 public:
  // factory: how the iTunes workers make the automation object (tests give their own).
  explicit TMediaPlayerAction(const TActionServices& services, TITunesFactory factory = CreateITunesApplication);
  ~TMediaPlayerAction() override;

  void Execute(int subCode, int held, TActionContext& context) override;

  // Commands waiting for a player that was started.
  std::size_t Waiting() const { return pending_.size(); }
  TITunesWorkers& ITunes() { return *itunes_; }
  TPlayerInfoReader& InfoReader() { return *reader_; }
  // Returns once every program start asked for so far was made.
  void WaitForStarts();

 private:
  struct TPending {
    TPlayer player;
    std::string name;
    TPlayerCommand command;
    int amount;
    bool showOsd;
    std::uint64_t deadline;
  };

  void run(TPlayer player, const std::string& name, TPlayerCommand command, int amount, bool showOsd);
  void startProgram(const std::wstring& path);
  void waitTick();
  void show(std::wstring_view player, const TPlayerInfo& info, TPlayerCommand command);
  std::wstring path(const std::string& name) const;
  void tellNotRunning(const std::string& name);

  const TActionServices& services_;
  TFailureNotices failures_;
  std::unique_ptr<TShellLauncher> launcher_;
  std::unique_ptr<TPlayerInfoReader> reader_;
  std::unique_ptr<TITunesWorkers> itunes_;
  std::vector<TPending> pending_;
  std::unique_ptr<TTimer> waitTimer_;
};

}  // namespace Actions
