#include "actions/volume/VolumeAction.h"

#include <algorithm>

#include "vcl/ScopeGuards.h"

namespace Actions {

namespace {

// The line's level as the system reports it: its loudest channel.
int Loudest(const TLineVolume& v) { return std::max(v.Left, v.Right); }

}  // namespace

void TVolumeExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode < static_cast<int>(TVolumeCode::Up) || subCode > static_cast<int>(TVolumeCode::Set)) return;
  const auto code = static_cast<TVolumeCode>(subCode);
  // Every field is read before anything changes, so a bad one cannot leave the
  // action half done or marked running.
  const TVolumeParams p = ReadVolumeParams(context.Params, code);
  // The device is opened again on every press: the lines may have changed.
  if (p.Mixer >= 0 && p.Mixer < mixer_.GetMixerCount()) mixer_.SetMixerId(p.Mixer);
  TLineVolume before;
  const bool found = mixer_.GetVolume(p.Destination, p.Connection, before);
  if (running_) return;
  running_ = true;
  const TOnExit done([this] { running_ = false; });
  // A key that changes nothing says so, or the user presses it again and again
  // believing the sound follows.
  if (!found)
    return tell({L"VolumeNoDevice", L"The sound device of this key was not found: the volume was not changed.", {}});
  // A line without the control the key works is no refusal of the device: the user
  // has picked a line that cannot do it, and is told so.
  if (code == TVolumeCode::Mute && before.Mute == MixerNone)
    return tell({L"VolumeNoMute", L"The sound control of this key has no mute: the sound was not switched.", {}});
  if (code != TVolumeCode::Mute && before.Left == MixerNone)
    return tell(
        {L"VolumeNoLevel", L"The sound control of this key has no volume level: the volume was not changed.", {}});
  if (!change(code, p, before))
    tell({L"VolumeNotChanged", L"The sound device refused the change: the volume was not changed.", {}});
}

bool TVolumeExecutor::change(TVolumeCode code, const TVolumeParams& p, const TLineVolume& before) {
  const int dest = p.Destination;
  const int conn = p.Connection;
  TLineVolume after;
  if (code == TVolumeCode::Mute) {
    mixer_.SetVolume(dest, conn, before.Left, before.Right, before.Mute == 0 ? 1 : 0);
    // The mute the system reports afterwards, whatever the call answered: a driver
    // may accept a change it does not make.
    if (!mixer_.GetVolume(dest, conn, after) || after.Mute == MixerNone || after.Mute == before.Mute) return false;
    if (displays_.ShowsVolume()) displays_.ShowMutePicture(after.Mute == 0);
    return true;
  }
  int newVolume = MixerNone;
  const int step = code == TVolumeCode::Down ? -p.Step : p.Step;
  const bool relative = code != TVolumeCode::Set;
  if (!mixer_.StepVolume(dest, conn, before.Left, before.Right, before.Mute, step, relative, newVolume)) return false;
  // The level shown is the one the system reports now; the one asked for only when
  // the line cannot be read again.
  const int level = mixer_.GetVolume(dest, conn, after) && after.Left != MixerNone ? Loudest(after) : newVolume;
  if (level == MixerNone || !displays_.ShowsVolume()) return true;
  const int percent = VolumePercent(level);
  if (displays_.VolumeAsDisplay()) displays_.ShowVolumeDisplay(percent);
  else displays_.ShowVolumePopup(code, percent);
  return true;
}

void TVolumeExecutor::tell(const TFailure& failure) {
  if (tell_) tell_(failure);
}

}  // namespace Actions
