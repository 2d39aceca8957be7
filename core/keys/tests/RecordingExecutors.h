// Executors for the key engine's tests: every family remembers, in one log and in
// order, what the dispatcher asked of it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionExecutors.h"

struct TRecordedAction {
  TActionFamily Family;
  int SubCode;
  int Held;
  std::string Params;
  friend bool operator==(const TRecordedAction&, const TRecordedAction&) = default;
};

class TRecordingExecutors {
 public:
  TRecordingExecutors() {
    for (std::size_t i = 0; i < ActionFamilyCount; ++i)
      recorders_.push_back(std::make_unique<Recorder>(static_cast<TActionFamily>(i), log_));
  }
  void InstallInto(TActionExecutors& executors) {
    for (auto& r : recorders_) executors.Set(r->family(), r.get());
  }
  const std::vector<TRecordedAction>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  class Recorder : public IActionExecutor {
   public:
    Recorder(TActionFamily family, std::vector<TRecordedAction>& log) : family_(family), log_(log) {}
    void Execute(int subCode, int held, TActionContext& context) override {
      log_.push_back({family_, subCode, held, context.Params});
    }
    TActionFamily family() const { return family_; }

   private:
    TActionFamily family_;
    std::vector<TRecordedAction>& log_;
  };
  std::vector<TRecordedAction> log_;
  std::vector<std::unique_ptr<Recorder>> recorders_;
};
