// What a network binding (codes 151-159) asks for: connect, disconnect, reconnect or
// toggle one dial-up entry or one LAN connection, chosen by name; and the steps that
// takes from the state the connection is in.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Sub-code = code - 150.
enum class TNetworkCode { Connect = 1, Disconnect, Reconnect, Toggle };

enum class TConnectionKind { None, DialUp, Lan };

struct TNetworkParams {
  std::string Name;                              // "conname"; empty when absent or "-"
  TConnectionKind Kind = TConnectionKind::None;  // "conntype": "1" dial-up, "2" LAN
};

TNetworkParams ReadNetworkParams(std::string_view params);
// The binding's string with the name and kind set (the rest kept); unchanged when
// they would not fit.
std::string WriteNetworkParams(std::string_view params, const std::string& name, TConnectionKind kind);

enum class TNetworkStep { Connect, Disconnect };

// The steps of a sub-code for a connection that is connected, or disconnected, or
// neither (a LAN connection on its way up or down): connect only what is down,
// disconnect only what is up, reconnect always ends with a connect, toggle takes
// anything that is not up for down.
std::vector<TNetworkStep> NetworkStepsOf(int subCode, bool connected, bool disconnected);
