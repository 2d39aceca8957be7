// Asks a window of the test's own thread, from a thread of its own, every 100 ms
// whether it answers (WM_NULL, as the system asks before it calls a window hung),
// while the test pumps; keeps the slowest answer and the questions that got none
// within the patience.
#pragma once
#include "vcl/Win.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "testing/PumpApplication.h"

namespace qorn::testing {

class TAnswerWatch {
 public:
  explicit TAnswerWatch(HWND window, std::chrono::milliseconds patience = std::chrono::seconds(5))
      : patience_(patience), thread_([this, window] {
          while (!stop_) {
            const auto start = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(patience_.count()), &result))
              ++unanswered_;
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            if (took.count() > worstMs_) worstMs_ = static_cast<int>(took.count());
            ++asked_;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
          ended_ = true;
        }) {}
  ~TAnswerWatch() { Stop(); }
  // The window's thread is the caller's, so it keeps pumping until the question
  // under way has its answer. Joined at once, it would wait for the asking thread
  // while that waits for it to answer: about one stop in a hundred left a question
  // unanswered for the whole patience, in a window that never stopped answering.
  void Stop() {
    stop_ = true;
    PumpUntil([this] { return ended_.load(); }, patience_ + std::chrono::seconds(1));
    if (thread_.joinable()) thread_.join();
  }
  int Unanswered() const { return unanswered_; }
  int Answered() const { return asked_ - unanswered_; }
  int Asked() const { return asked_; }
  int WorstMs() const { return worstMs_; }

 private:
  std::atomic<bool> stop_{false}, ended_{false};
  std::atomic<int> unanswered_{0}, worstMs_{0}, asked_{0};
  // Before the thread, which reads it.
  const std::chrono::milliseconds patience_;
  std::thread thread_;
};

}  // namespace qorn::testing
