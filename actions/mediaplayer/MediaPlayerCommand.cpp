#include "actions/mediaplayer/MediaPlayerCommand.h"

#include <algorithm>
#include <charconv>

#include "core/utils/myUtils.h"
#include "model/ActionParams.h"
#include "model/Texts.h"
#include "vcl/SysUtils.h"

namespace {

std::optional<int> SliderValue(std::string_view params, std::string_view name) {
  const std::string text = GetParamOnAct(params, name, "");
  if (text.empty() || text == ParamAbsent) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // A hand-edited profile may hold anything; the slider never went further.
  if (value < PlayerSliderMin || value > PlayerSliderMax) return std::nullopt;
  return value;
}

std::wstring Text(const ITexts* texts, const wchar_t* key, const wchar_t* fallback) {
  return texts ? texts->GetLngString(key, fallback) : std::wstring(fallback);
}

}  // namespace

TMediaPlayerParams ReadMediaPlayerParams(std::string_view params) {
  TMediaPlayerParams p;
  p.Player = GetParamOnAct(params, "MPlayer");
  p.NeedExec = GetParamOnAct(params, "NeedExec") == "1";
  p.ShowOsd = GetParamOnAct(params, "ShowOSD") == "1";
  p.Seek = SliderValue(params, "Seekval");
  p.Volume = SliderValue(params, "Volchval");
  return p;
}

int PlayerAmount(const TMediaPlayerParams& params, TPlayerCommand command) {
  if (command == TPlayerCommand::Seek) return params.Seek.value_or(0) * PlayerSliderStep;
  if (command == TPlayerCommand::Volume) return params.Volume.value_or(0) * PlayerSliderStep;
  return 0;
}

std::string PlayerPathSetting(std::string_view player) { return std::string(player) + "_path"; }

TPlayerNotice MakePlayerNotice(std::wstring_view player, const TPlayerInfo& info, TPlayerCommand command,
                               const ITexts* texts) {
  TPlayerNotice n;
  if (command == TPlayerCommand::Volume) return n;
  std::wstring state;
  switch (command) {
    case TPlayerCommand::PlayPause:
    case TPlayerCommand::Pause:
      if (info.State == 1) state = Text(texts, L"mediaplayer.play", L"Play");
      if (info.State == 2) state = Text(texts, L"mediaplayer.pause", L"Pause");
      if (info.State == 0) state = Text(texts, L"mediaplayer.stop", L"Stop");
      break;
    case TPlayerCommand::Next: state = Text(texts, L"mediaplayer.next", L"Next"); break;
    case TPlayerCommand::Previous: state = Text(texts, L"mediaplayer.prev", L"Previous"); break;
    case TPlayerCommand::Stop: state = Text(texts, L"mediaplayer.stop", L"Stop"); break;
    case TPlayerCommand::Seek: state = Text(texts, L"mediaplayer.seek", L"Seek"); break;
    default: break;
  }
  n.Caption = std::wstring(player) + L" " + state;
  n.Position = std::to_wstring(info.Track) + L"/" + std::to_wstring(info.Count);
  n.Time = SecondsToTimeStr(info.Position, false) + L"/" + SecondsToTimeStr(info.Length, false);
  n.Title = info.Title;
  if (command == TPlayerCommand::Seek) {
    if (info.Position == 0 || info.Length == 0) return TPlayerNotice{};
    n.Kind = TPlayerNotice::TKind::Seek;
    const std::int64_t percent = Round(100.0 * info.Position / info.Length);
    n.Percent = static_cast<std::uint8_t>(std::clamp<std::int64_t>(percent, 0, 100));
  } else {
    n.Kind = TPlayerNotice::TKind::Track;
  }
  return n;
}
