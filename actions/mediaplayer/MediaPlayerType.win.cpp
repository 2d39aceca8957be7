// How the program makes the media-player type: its page and its executor.
#include "actions/ActionFrame.h"
#include "actions/ActionServices.h"
#include "actions/mediaplayer/MediaPlayerAction.h"
#include "actions/mediaplayer/MediaPlayerFrame.h"

std::unique_ptr<IActionExecutor> MakeMediaPlayerExecutor(const TActionServices& services) {
  return std::make_unique<TMediaPlayerAction>(services);
}

TActionFrame* MakeMediaPlayerFrame(TComponent* owner) { return CreateFrame<TFrameMp>(owner); }
