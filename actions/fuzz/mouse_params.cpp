// Cursor, scrolling and quick-macro parameters come from profiles the user may edit
// by hand: any text reads without a fault, a scroll never asks for more messages
// than the page offers, and the page's macro flags read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/cursor/CursorCommand.h"
#include "actions/macros/MacrosCommand.h"
#include "actions/scroll/ScrollCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);

  const TCursorParams cursor = ReadCursorParams(params);
  TCursorSteps steps;
  for (std::uint64_t t = 0; t < 40; ++t) {
    const TCursorOffset o = steps.Move(t * 30, cursor.Side, cursor.Acceleration);
    if (o.Dx < -5 || o.Dx > 5 || o.Dy < -5 || o.Dy > 5) std::abort();  // 40 moves reach step 4
  }
  if (cursor.Click && ClickEvents(*cursor.Click).size() % 2 != 0) std::abort();
  if (cursor.DoubleClick && DoubleClickEvents(*cursor.DoubleClick).size() % 4 != 0) std::abort();

  const TScrollParams scroll = ReadScrollParams(params);
  if (scroll.Count < 1 || scroll.Count > 10) std::abort();
  for (unsigned major : {5u, 6u})
    if (ScrollMessages(scroll.Kind, scroll.Count, major).size() > 10) std::abort();
  ZoomDelta(scroll.Kind);

  const TMacroParams macro = ReadMacroParams(params);
  if (ReadMacroParams(WriteMacroParams(macro)) != macro) std::abort();
  return 0;
}
