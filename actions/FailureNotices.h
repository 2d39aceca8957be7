// Failures an action learns of only after the key was answered: a folder the shell
// would not open on the launcher's thread, a dial that failed on the dial thread.
// The key's notice has shown by then, saying what the key does; the failure is
// shown after it in the text display (a notice takes no focus), from the main
// loop, so that the user is not left believing it worked. Like every notice it
// stays away while a full-screen program is in front.
#pragma once
#include <functional>
#include <memory>
#include <string>

class TFailureNotices {
 public:
  // On the main thread: its hidden window delivers there. fullScreen, when given,
  // says at delivery whether a full-screen program is in front.
  explicit TFailureNotices(std::function<bool()> fullScreen = nullptr);
  // What is still on its way is dropped.
  ~TFailureNotices();
  TFailureNotices(const TFailureNotices&) = delete;
  TFailureNotices& operator=(const TFailureNotices&) = delete;

  // A teller for any thread; it may outlive this object (then it tells nothing).
  using TTeller = std::function<void(const std::wstring& text)>;
  TTeller Teller() const;

 private:
  struct TShared;
  std::shared_ptr<TShared> shared_;
};
