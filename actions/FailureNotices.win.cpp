#include "actions/FailureNotices.h"

#include "displays/OnScreenDisplays.h"
#include "displays/TextDisplay.h"
#include "model/Texts.h"
#include "vcl/WindowHost.h"

#include <mutex>
#include <vector>

namespace {
constexpr UINT FailuresReady = WM_APP + 48;

// The message of the current language (English without texts, or when the language
// lacks it), then what failed.
std::wstring FailureText(const TFailure& failure, const ITexts* texts) {
  std::wstring text = texts ? texts->GetLngMessage(failure.Message) : std::wstring();
  if (text.empty()) text = failure.English;
  return failure.What.empty() ? text : text + L" " + failure.What;
}
}  // namespace

struct TFailureNotices::TShared {
  std::mutex lock;
  HWND wnd = nullptr;  // kept until the window is gone: its own messages need it
  bool open = true;    // false: the notices are gone, nothing more is told
  const ITexts* texts = nullptr;
  std::function<bool()> fullScreen;
  std::vector<TFailure> failures;
};

TFailureNotices::TFailureNotices(const ITexts* texts, std::function<bool()> fullScreen)
    : shared_(std::make_shared<TShared>()) {
  TShared* shared = shared_.get();
  shared->texts = texts;
  shared->fullScreen = std::move(fullScreen);
  shared_->wnd = AllocateHWnd([shared](TMessage& m) {
    if (m.Msg != FailuresReady) return DefaultWindowMessage(shared->wnd, m);
    std::vector<TFailure> failures;
    {
      std::lock_guard hold(shared->lock);
      failures.swap(shared->failures);
    }
    if (shared->fullScreen && shared->fullScreen()) return;
    // Shown as a problem: long enough to be read, and wrapped inside the screen.
    for (const TFailure& failure : failures)
      OnScreenDisplays().ShowText(tkProblem, FailureText(failure, shared->texts));
  });
}

TFailureNotices::~TFailureNotices() {
  {
    std::lock_guard hold(shared_->lock);
    shared_->open = false;
    shared_->failures.clear();
  }
  DeallocateHWnd(shared_->wnd);
}

TFailureNotices::TTeller TFailureNotices::Teller() const {
  return [shared = shared_](const TFailure& failure) {
    std::lock_guard hold(shared->lock);
    if (!shared->open) return;
    shared->failures.push_back(failure);
    PostMessageW(shared->wnd, FailuresReady, 0, 0);
  };
}
