#include "actions/brightness/BrightnessAction.h"

namespace Actions {

void TBrightnessExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode < int(TBrightnessCode::Up) || subCode > int(TBrightnessCode::Set)) return;
  const auto code = static_cast<TBrightnessCode>(subCode);
  const int amount = ReadBrightnessAmount(context.Params);
  worker_.Post([this, code, amount] {
    if (!monitor_.Available()) return;
    const bool changed =
        monitor_.Change([&](const TBrightnessRange& range) { return BrightnessTarget(code, amount, range); });
    if (!changed && tell_)
      tell_({L"BrightnessNotChanged", L"The monitor did not answer: its brightness was not changed.", {}});
  });
}

}  // namespace Actions
