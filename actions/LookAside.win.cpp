#include "actions/LookAside.h"

#include "vcl/Thread.h"
#include "vcl/Trace.h"

#include <condition_variable>
#include <memory>
#include <mutex>

bool LookAside(std::function<void()> look, std::chrono::milliseconds patience, std::function<void()> late) {
  struct TState {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool givenUp = false;  // the caller went on: the late work is the look's thread's
  };
  const auto state = std::make_shared<TState>();
  const bool started = StartDetachedWorker([state, look, late = std::move(late)] {
    try {
      look();
    } catch (...) {
      TraceCurrentException(L"a look at a path failed");
    }
    bool givenUp = false;
    {
      std::lock_guard lock(state->mutex);
      state->done = true;
      givenUp = state->givenUp;
    }
    state->ended.notify_all();
    if (!givenUp) return;
    try {
      late();
    } catch (...) {
      TraceCurrentException(L"the work after a look at a path failed");
    }
  });
  if (!started) {
    Trace(L"no thread for a look at a path: it holds the caller");
    look();
    return true;
  }
  std::unique_lock lock(state->mutex);
  if (state->ended.wait_for(lock, patience, [&] { return state->done; })) return true;
  state->givenUp = true;
  return false;
}
