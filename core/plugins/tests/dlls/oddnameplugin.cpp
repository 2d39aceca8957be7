// A plug-in whose name holds what a line of "plugins.db" cannot: a line break and
// the "=" of a verdict.
#include <cstdint>

extern "C" {
__declspec(dllexport) const char* __stdcall GetName() { return "Odd\r\nPlugin =1"; }
__declspec(dllexport) std::uint8_t __stdcall Enable() { return 1; }
__declspec(dllexport) std::uint8_t __stdcall Disable() { return 1; }
}
