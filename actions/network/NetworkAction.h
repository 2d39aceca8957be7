// The executor of the network family (codes 151-159): connect, disconnect, reconnect
// or toggle one dial-up entry or one LAN connection by name.
//
// Nothing of it runs on the key road: the dial-up calls go one after the other on
// the executor's own thread (a dial takes seconds), and each LAN press gets a worker
// of its own with its own sharing manager, which catches everything it raises.
// A dial that fails is told in the text display once it has (FailureNotices.h), and
// so is a key that names no connection (a computer without dial-up entries offers
// none to choose).
#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/network/DialUp.h"
#include "actions/FailureNotices.h"
#include "actions/SerialWorker.h"
#include "services/NetControl.h"

class ITexts;

namespace Actions {

class TNetworkExecutor : public IActionExecutor {
 public:
  // texts words a failed dial (English without it); fullScreen keeps it away from a
  // full-screen program.
  TNetworkExecutor(std::unique_ptr<IDialUp> dialUp, TNetSharingManagerFactory lan = CreateSystemNetSharingManager,
                   const ITexts* texts = nullptr, std::function<bool()> fullScreen = nullptr);
  // Waits for the dial under way and for every LAN worker.
  ~TNetworkExecutor() override;
  // subCode = code - 150.
  void Execute(int subCode, int held, TActionContext& context) override;
  // For tests: true once every dial-up job and LAN worker asked for has ended.
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  void dialUp(int subCode, const std::string& name);
  static void lan(int subCode, std::wstring name, TNetSharingManagerFactory factory);

  // The LAN workers under way; shared with them, so the last one out may outlive us.
  struct TLanWorkers {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
  };

  std::unique_ptr<IDialUp> dialUp_;  // used on the dial thread only
  TFailureNotices failures_;
  TFailureNotices::TTeller tell_ = failures_.Teller();
  TNetSharingManagerFactory lanFactory_;
  std::shared_ptr<TLanWorkers> lanWorkers_ = std::make_shared<TLanWorkers>();
  TSerialWorker dialThread_;  // last: stopped first, while dialUp_ still lives
};

}  // namespace Actions
