#include "services/SchedulerStart.h"

#include "vcl/Thread.h"
#include "vcl/Trace.h"

// Read and written on the GUI thread only; the worker holds a share so that an
// answer arriving after the owner went finds it here.
struct TSchedulerStart::TState {
  bool alive = true;
  std::function<void(bool)> done;
};

TSchedulerStart::TSchedulerStart(std::function<bool()> start, std::function<void(bool running)> done)
    : state_(std::make_shared<TState>()) {
  state_->done = std::move(done);
  // The queue of calls back belongs to the thread that makes it first: this one.
  TThread::IsMainThread();
  const bool started = StartDetachedWorker([state = state_, start = std::move(start)] {
    bool running = false;
    try {
      running = start && start();
    } catch (...) {
      TraceCurrentException(L"Starting the Task Scheduler service");
    }
    try {
      TThread::Synchronize([&] {
        if (state->alive && state->done) state->done(running);
      });
    } catch (...) {
      TraceCurrentException(L"After the Task Scheduler service started");
    }
  });
  // No worker, no service: the scheduler is not available.
  if (!started && state_->done) state_->done(false);
}

TSchedulerStart::~TSchedulerStart() { state_->alive = false; }
