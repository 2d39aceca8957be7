#include "displays/DisplayProblem.h"

#include "displays/OnScreenDisplays.h"
#include "displays/TextDisplay.h"
#include "vcl/Trace.h"

void TellDisplayProblem(const std::wstring& problem) {
  Trace(problem);
  OnScreenDisplays().ShowText(tkProblem, problem);
}
