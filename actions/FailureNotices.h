// Failures an action learns of only after the key was answered: a folder the shell
// would not open on the launcher's thread, a dial that failed on the dial thread,
// a macro file the reader refused, a program that is not there. A failure is told
// whether or not the key's own notice shows (that is the user's choice; a failure
// is not), in the text display (a notice takes no focus), from the main loop, so
// that the user is not left believing it worked: long enough to be read, whatever
// the display time of the notices is, and wrapped inside the screen (tkProblem). It
// is worded when it is told, in the language of that moment. Like every notice it
// stays away while a full-screen program is in front.
#pragma once
#include <functional>
#include <memory>
#include <string>

class ITexts;

// What failed, as the teller hands it over.
struct TFailure {
  std::wstring Message;  // the name of its message in the language files ("Msg." + Message)
  std::wstring English;  // the message without a language file
  std::wstring What;     // the program, folder or connection named after it; may be empty
};

class TFailureNotices {
 public:
  // On the main thread: its hidden window delivers there. texts words the failures
  // there (it outlives this object); fullScreen, when given, says at delivery
  // whether a full-screen program is in front.
  explicit TFailureNotices(const ITexts* texts = nullptr, std::function<bool()> fullScreen = nullptr);
  // What is still on its way is dropped.
  ~TFailureNotices();
  TFailureNotices(const TFailureNotices&) = delete;
  TFailureNotices& operator=(const TFailureNotices&) = delete;

  // A teller for any thread; it may outlive this object (then it tells nothing).
  using TTeller = std::function<void(const TFailure& failure)>;
  TTeller Teller() const;

 private:
  struct TShared;
  std::shared_ptr<TShared> shared_;
};
