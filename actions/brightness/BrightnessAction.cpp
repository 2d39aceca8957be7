#include "actions/brightness/BrightnessAction.h"

void TBrightnessExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode < int(TBrightnessCode::Up) || subCode > int(TBrightnessCode::Set)) return;
  const auto code = static_cast<TBrightnessCode>(subCode);
  const int amount = ReadBrightnessAmount(context.Params);
  worker_.Post([this, code, amount] {
    if (!monitor_.Available()) return;
    monitor_.Change([&](const TBrightnessRange& range) { return BrightnessTarget(code, amount, range); });
  });
}
