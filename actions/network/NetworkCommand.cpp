#include "actions/network/NetworkCommand.h"

#include "model/ActionParams.h"

TNetworkParams ReadNetworkParams(std::string_view params) {
  TNetworkParams p;
  const std::string name = GetParamOnAct(params, "conname", "-");
  if (name != "-") p.Name = name;
  const std::string kind = GetParamOnAct(params, "conntype", "-");
  p.Kind = kind == "1" ? TConnectionKind::DialUp : kind == "2" ? TConnectionKind::Lan : TConnectionKind::None;
  return p;
}

std::string WriteNetworkParams(std::string_view params, const std::string& name, TConnectionKind kind) {
  const auto named = SetParamOnAct(params, "conname", name.empty() ? "-" : name);
  if (!named) return std::string(params);
  const auto typed = SetParamOnAct(*named, "conntype",
                                   kind == TConnectionKind::DialUp ? "1"
                                   : kind == TConnectionKind::Lan  ? "2"
                                                                   : "-");
  return typed ? *typed : std::string(params);
}

std::vector<TNetworkStep> NetworkStepsOf(int subCode, bool connected, bool disconnected) {
  using S = TNetworkStep;
  switch (static_cast<TNetworkCode>(subCode)) {
    case TNetworkCode::Connect: return disconnected ? std::vector<S>{S::Connect} : std::vector<S>{};
    case TNetworkCode::Disconnect: return connected ? std::vector<S>{S::Disconnect} : std::vector<S>{};
    case TNetworkCode::Reconnect:
      return connected ? std::vector<S>{S::Disconnect, S::Connect} : std::vector<S>{S::Connect};
    case TNetworkCode::Toggle: return connected ? std::vector<S>{S::Disconnect} : std::vector<S>{S::Connect};
  }
  return {};
}
