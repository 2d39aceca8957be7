// Starting the scheduler's service without holding the GUI thread: the start (and
// the wait until the service runs, which may take many seconds on a machine that
// is still starting up) goes to a worker thread, since the GUI thread also answers
// the keyboard hook. The result comes back to the GUI thread as a call of `done`.
#pragma once
#include <functional>
#include <memory>

class TSchedulerStart {
 public:
  // Made on the GUI thread. `start` runs on a worker (an exception counts as false);
  // `done` runs on the GUI thread, once, with its result.
  TSchedulerStart(std::function<bool()> start, std::function<void(bool running)> done);
  // Does not wait for the worker; `done` is not called once this is gone.
  ~TSchedulerStart();
  TSchedulerStart(const TSchedulerStart&) = delete;
  TSchedulerStart& operator=(const TSchedulerStart&) = delete;

 private:
  struct TState;
  std::shared_ptr<TState> state_;
};
