#include "actions/LookAside.h"

#include "core/utils/FileNames.h"

#include "vcl/Thread.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// One look at a path and the callers that went on without its answer.
struct TLook {
  bool done = false;
  bool there = false;
  std::vector<std::function<void(bool)>> late;
};

// The looks under way, by path. Never destroyed: a look's thread may end after the
// program's own objects are gone.
struct TLooks {
  std::mutex mutex;
  std::condition_variable ended;
  std::map<std::wstring, std::shared_ptr<TLook>> underWay;
};
TLooks& Looks() {
  static TLooks* const looks = new TLooks;
  return *looks;
}

// One file's spellings meet under one key, as the file system folds them (never
// two files under one: the user's locale may fold letters the file system keeps apart).
std::wstring Folded(const std::wstring& path) {
  const std::u16string folded = FoldedFileName(std::u16string(path.begin(), path.end()));
  return std::wstring(folded.begin(), folded.end());
}

// Runs the look and hands its answer to every caller: those waiting take it, those
// gone on have their answers run here.
void Run(const std::wstring& key, const std::wstring& path, const std::function<bool(const std::wstring&)>& look,
         const std::shared_ptr<TLook>& state) {
  bool there = false;
  try {
    there = look(path);
  } catch (...) {
    TraceCurrentException(L"a look at a path failed");
  }
  TLooks& looks = Looks();
  std::vector<std::function<void(bool)>> late;
  {
    std::lock_guard lock(looks.mutex);
    state->done = true;
    state->there = there;
    late = std::move(state->late);
    const auto it = looks.underWay.find(key);
    if (it != looks.underWay.end() && it->second == state) looks.underWay.erase(it);
  }
  looks.ended.notify_all();
  for (const auto& answer : late) try {
      answer(there);
    } catch (...) {
      TraceCurrentException(L"the work after a look at a path failed");
    }
}

}  // namespace

bool PathIsThere(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<bool> LookAside(const std::wstring& path, std::chrono::milliseconds patience,
                              std::function<void(bool there)> late,
                              std::function<bool(const std::wstring& path)> look) {
  TLooks& looks = Looks();
  const std::wstring key = Folded(path);
  std::shared_ptr<TLook> state;
  bool first = false;
  {
    std::lock_guard lock(looks.mutex);
    std::shared_ptr<TLook>& slot = looks.underWay[key];
    if (!slot) {
      slot = std::make_shared<TLook>();
      first = true;
    }
    state = slot;
  }
  if (first && !StartDetachedWorker([key, path, look, state] { Run(key, path, look, state); })) {
    Trace(L"no thread for a look at a path: it holds the caller");
    Run(key, path, look, state);
  }
  std::unique_lock lock(looks.mutex);
  if (looks.ended.wait_for(lock, patience, [&] { return state->done; })) return state->there;
  state->late.push_back(std::move(late));
  return std::nullopt;
}
