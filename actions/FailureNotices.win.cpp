#include "actions/FailureNotices.h"

#include "displays/OnScreenDisplays.h"
#include "vcl/WindowHost.h"

#include <mutex>
#include <vector>

namespace {
constexpr UINT FailuresReady = WM_APP + 48;
}

struct TFailureNotices::TShared {
  std::mutex lock;
  HWND wnd = nullptr;  // kept until the window is gone: its own messages need it
  bool open = true;    // false: the notices are gone, nothing more is told
  std::function<bool()> fullScreen;
  std::vector<std::wstring> texts;
};

TFailureNotices::TFailureNotices(std::function<bool()> fullScreen) : shared_(std::make_shared<TShared>()) {
  TShared* shared = shared_.get();
  shared->fullScreen = std::move(fullScreen);
  shared_->wnd = AllocateHWnd([shared](TMessage& m) {
    if (m.Msg != FailuresReady) return DefaultWindowMessage(shared->wnd, m);
    std::vector<std::wstring> texts;
    {
      std::lock_guard hold(shared->lock);
      texts.swap(shared->texts);
    }
    if (shared->fullScreen && shared->fullScreen()) return;
    for (const std::wstring& text : texts) OnScreenDisplays().ShowText(2, text);
  });
}

TFailureNotices::~TFailureNotices() {
  {
    std::lock_guard hold(shared_->lock);
    shared_->open = false;
    shared_->texts.clear();
  }
  DeallocateHWnd(shared_->wnd);
}

TFailureNotices::TTeller TFailureNotices::Teller() const {
  return [shared = shared_](const std::wstring& text) {
    std::lock_guard hold(shared->lock);
    if (!shared->open) return;
    shared->texts.push_back(text);
    PostMessageW(shared->wnd, FailuresReady, 0, 0);
  };
}
