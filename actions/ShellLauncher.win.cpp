#include "actions/ShellLauncher.h"

#include "vcl/ComObj.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// The thread and its queue. Shared with the thread, so a thread left behind in a
// hung shell call never touches a freed launcher.
class TShellLauncher::TThread {
 public:
  struct TWork {
    std::wstring Name;
    std::function<void()> Run;
  };

  static std::shared_ptr<TThread> Start() {
    auto self = std::make_shared<TThread>();
    if (!StartDetachedWorker([self] { self->run(); })) Trace(L"no thread for the shell's calls: none will be made");
    return self;
  }
  void Post(TWork work) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;  // the launcher went: its thread may have ended
      queue_.push_back(std::move(work));
    }
    changed_.notify_all();
  }
  // False when the time ran out first.
  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return queue_.empty() && !busy_; });
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
  }
  bool WaitEnded(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return ended_; });
  }

 private:
  void run() {
    runQueue();
    // Only after the apartment is gone: a waiter may then end the process.
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
  }

  void runQueue() {
    // The shell wants a single-threaded apartment for its handlers.
    const TComApartment apartment;
    for (;;) {
      TWork work;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopped, and nothing left to run
        work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
      }
      try {
        work.Run();
      } catch (...) {
        TraceCurrentException(work.Name + L" failed");
      }
      {
        std::lock_guard lock(mutex_);
        busy_ = false;
      }
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TWork> queue_;
  bool busy_ = false;
  bool stop_ = false;
  bool ended_ = false;
};

TShellLauncher::TShellLauncher() : thread_(TThread::Start()) {}

TShellLauncher::~TShellLauncher() {
  thread_->Stop();
  thread_->WaitEnded(std::chrono::seconds(5));
}

void TShellLauncher::Post(std::wstring name, std::function<void()> work) {
  thread_->Post({std::move(name), std::move(work)});
}

TShellLauncher::TPoster TShellLauncher::Poster() const {
  return [thread = thread_](std::wstring name, std::function<void()> work) {
    thread->Post({std::move(name), std::move(work)});
  };
}

void TShellLauncher::WaitIdle() { thread_->WaitIdle(std::chrono::seconds(60)); }
