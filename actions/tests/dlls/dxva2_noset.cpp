// The brightness stand-in without SetMonitorBrightness: a library that lacks one
// of the four functions the action needs.
#define FAKE_DXVA2_WITHOUT_SET
#include "dxva2.cpp"
