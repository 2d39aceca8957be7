// How the program makes the network type: its page, and its executor over the
// machine's remote-access library and network sharing manager.
#include "actions/ActionServices.h"
#include "actions/network/NetworkAction.h"
#include "actions/network/NetworkFrame.h"

TActionFrame* MakeNetworkFrame(TComponent* owner) { return CreateFrame<TFrameNet>(owner); }

std::unique_ptr<IActionExecutor> MakeNetworkExecutor(const TActionServices& services) {
  return std::make_unique<TNetworkExecutor>(MakeRasDialUp(), CreateSystemNetSharingManager, services.Texts,
                                            services.FullScreen);
}
