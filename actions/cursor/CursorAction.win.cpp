#include "actions/cursor/CursorAction.h"

#include "vcl/Clock.h"

namespace {
void Send(const std::vector<TInputEvent>& events) {
  if (!events.empty()) SyntheticInput().Send(events);
}
}  // namespace

void TCursorExecutor::Execute(int subCode, int, TActionContext& context) {
  const TCursorParams p = ReadCursorParams(context.Params);
  switch (static_cast<TCursorCode>(subCode)) {
    case TCursorCode::Move: Send(MoveEvents(steps_.Move(ClockNowMs(), p.Side, p.Acceleration))); break;
    case TCursorCode::Click:
      if (p.Click) Send(ClickEvents(*p.Click));
      break;
    case TCursorCode::DoubleClick:
      if (p.DoubleClick) Send(DoubleClickEvents(*p.DoubleClick));
      break;
  }
}
