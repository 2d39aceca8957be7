// One thread of an action type that runs its jobs one after the other, in the
// order they were asked for, so that the key road never waits for slow system
// calls (monitor brightness over DDC/CI, decoding pictures). The thread starts
// with the first job; the destructor lets the job under way finish and drops the
// ones not started.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TSerialWorker {
 public:
  TSerialWorker() = default;
  ~TSerialWorker();
  TSerialWorker(const TSerialWorker&) = delete;
  TSerialWorker& operator=(const TSerialWorker&) = delete;

  void Post(std::function<void()> job);
  // True once every job posted so far has ended; false when the time ran out first.
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
