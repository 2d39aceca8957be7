#include "actions/mediaplayer/MediaPlayerFrame.h"

#include "actions/mediaplayer/MediaPlayerCommand.h"
#include "model/ActionParams.h"
#include "model/ExtSettings.h"
#include "model/Texts.h"
#include "vcl/Format.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

constexpr std::uint8_t FirstCode = 31;
bool IsMediaPlayerCode(std::uint8_t code) { return code >= 31 && code <= 39; }

}  // namespace

void TFrameMp::Publish(TPublisher<TFrameMp>& p) {
  p.Field(L"player", &TFrameMp::player);
  p.Field(L"FlatRadioButton1", &TFrameMp::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameMp::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameMp::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameMp::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameMp::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameMp::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameMp::FlatRadioButton7);
  p.Field(L"Trackbar", &TFrameMp::Trackbar);
  p.Field(L"L_Value", &TFrameMp::L_Value);
  p.Field(L"labelplayerpath", &TFrameMp::labelplayerpath);
  p.Field(L"playerpathedit", &TFrameMp::playerpathedit);
  p.Field(L"OpenDialog1", &TFrameMp::OpenDialog1);
  p.Field(L"playershowosd", &TFrameMp::playershowosd);
  p.Field(L"playerneedexec", &TFrameMp::playerneedexec);
  p.Handler(L"playerClick", &TFrameMp::playerClick);
  p.Handler(L"FlatRadioButtonClick", &TFrameMp::FlatRadioButtonClick);
  p.Handler(L"TrackbarChange", &TFrameMp::TrackbarChange);
  p.Handler(L"playerpatheditButtonClick", &TFrameMp::playerpatheditButtonClick);
  p.Handler(L"playerneedexecClick", &TFrameMp::playerneedexecClick);
  p.Handler(L"playershowosdClick", &TFrameMp::playershowosdClick);
}

void TFrameMp::Use(const TActionServices& services) {
  settings_ = services.Settings;
  texts_ = services.Texts;
}

Flat::TFlatRadioButton* TFrameMp::radio(int sub) const {
  Flat::TFlatRadioButton* const buttons[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4,
                                             FlatRadioButton5, FlatRadioButton6, FlatRadioButton7};
  return sub >= 1 && sub <= 7 ? buttons[sub - 1] : nullptr;
}

std::wstring TFrameMp::selectedName() const {
  const int index = player->GetItemIndex();
  return index >= 0 && index < player->GetItems()->Count() ? player->GetItems()->Strings(index) : L"";
}

std::wstring TFrameMp::storedPath(const std::wstring& name) const {
  if (!settings_ || name.empty()) return {};
  return AnsiToString(GetIniStg(&settings_->MediaPlayerSettings, PlayerPathSetting(StringToAnsi(name))));
}

void TFrameMp::enableFor(const std::wstring& name) {
  const std::string n = StringToAnsi(name);
  for (int sub = 1; sub <= 5; ++sub) radio(sub)->SetEnabled(true);
  FlatRadioButton6->SetEnabled(PlayerCanSeek(n));
  FlatRadioButton7->SetEnabled(PlayerCanChangeVolume(n));
  labelplayerpath->SetEnabled(true);
  playerpathedit->SetEnabled(true);
  playershowosd->SetEnabled(PlayerHasInfo(n) && !FlatRadioButton7->GetChecked());
}

void TFrameMp::disableAll() {
  for (int sub = 1; sub <= 7; ++sub) radio(sub)->SetEnabled(false);
  labelplayerpath->SetEnabled(false);
  playerpathedit->SetEnabled(false);
  playerpathedit->SetText(L"");
  playershowosd->SetEnabled(false);
  playerneedexec->SetEnabled(false);
}

void TFrameMp::showValue() {
  const int v = Trackbar->GetPosition();
  const bool seek = FlatRadioButton6->GetChecked();
  const wchar_t* key = seek ? (v < 0 ? L"mediaplayer.backward" : L"mediaplayer.forward")
                            : (v < 0 ? L"mediaplayer.voldown" : L"mediaplayer.volup");
  const wchar_t* fallback = seek ? (v < 0 ? L"Back %d sec" : L"Forward %d sec")
                                 : (v < 0 ? L"Volume down %d %%" : L"Volume up %d %%");
  const std::wstring format = texts_ ? texts_->GetLngString(key, fallback) : std::wstring(fallback);
  L_Value->SetCaption(Format(format, {v * PlayerSliderStep}));
}

void TFrameMp::Initcontrols() {
  const bool slider = FlatRadioButton6->GetChecked() || FlatRadioButton7->GetChecked();
  Trackbar->SetVisible(slider);
  L_Value->SetVisible(slider);
  const std::wstring name = selectedName();
  playershowosd->SetEnabled(!name.empty() && PlayerHasInfo(StringToAnsi(name)) && !FlatRadioButton7->GetChecked());
}

void TFrameMp::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().getkey();
  if (!IsMediaPlayerCode(code)) {
    player->SetItemIndex(-1);
    for (int sub = 1; sub <= 7; ++sub) radio(sub)->SetChecked(false);
    disableAll();
    Initcontrols();
    return;
  }
  const TMediaPlayerParams p = ReadMediaPlayerParams(Bindings().getkeydop());
  const std::wstring name = AnsiToString(p.Player);
  player->SetItemIndex(player->GetItems()->IndexOf(name));
  for (int sub = 1; sub <= 7; ++sub) radio(sub)->SetChecked(sub == code - 30);
  enableFor(name);
  const std::wstring path = storedPath(name);
  playerpathedit->SetText(path);
  playerneedexec->SetEnabled(!path.empty());
  playershowosd->SetChecked(p.ShowOsd);
  playerneedexec->SetChecked(p.NeedExec);
  if (code == 36 || code == 37) {
    Trackbar->SetPosition((code == 36 ? p.Seek : p.Volume).value_or(1));
    showValue();
  }
  Initcontrols();
}

void TFrameMp::dopset() {
  if (filling_ || !IsMediaPlayerCode(Bindings().getkey())) return;
  const std::wstring name = selectedName();
  if (name.empty()) return;
  std::string params = Bindings().getkeydop();
  const auto set = [&](const char* tag, const std::string& value) {
    if (auto next = SetParamOnAct(params, tag, value)) params = *next;
  };
  if (FlatRadioButton6->GetChecked()) set("Seekval", std::to_string(Trackbar->GetPosition()));
  if (FlatRadioButton7->GetChecked()) set("Volchval", std::to_string(Trackbar->GetPosition()));
  set("MPlayer", StringToAnsi(name));
  set("ShowOSD", playershowosd->GetChecked() ? "1" : "0");
  set("NeedExec", playerneedexec->GetChecked() ? "1" : "0");
  Bindings().setkeydop(params);
  const std::wstring path = playerpathedit->GetText();
  if (settings_ && !path.empty() && path != storedPath(name))
    SetIniStg(*settings_, &settings_->MediaPlayerSettings, PlayerPathSetting(StringToAnsi(name)), StringToAnsi(path));
}

void TFrameMp::playerClick(TObject*) {
  const std::wstring name = selectedName();
  if (name.empty()) {
    disableAll();
    return;
  }
  {
    // The boxes report their own changes: they must not store a half-changed
    // page (the old player's path under the new player's name).
    filling_ = true;
    TOnExit filled([this] { filling_ = false; });
    enableFor(name);
    if (!playershowosd->GetEnabled()) playershowosd->SetChecked(false);
    const std::wstring path = storedPath(name);
    playerpathedit->SetText(path);
    playerneedexec->SetEnabled(!path.empty());
    if (path.empty()) playerneedexec->SetChecked(false);
  }
  dopset();
}

void TFrameMp::FlatRadioButtonClick(TObject* Sender) {
  if (filling_) return;
  int sub = 0;
  for (int s = 1; s <= 7; ++s)
    if (Sender == radio(s)) sub = s;
  if (!sub || !radio(sub)->GetChecked()) return;
  Initcontrols();
  if (sub >= 6) {
    Trackbar->SetPosition(1);
    Trackbar->SetVisible(true);
    showValue();
    L_Value->SetVisible(true);
  }
  Bindings().setkey(static_cast<std::uint8_t>(FirstCode + sub - 1));
  dopset();
}

void TFrameMp::TrackbarChange(TObject*) {
  if (filling_) return;
  showValue();
  dopset();
}

void TFrameMp::playerpatheditButtonClick(TObject*) {
  if (!OpenDialog1->Execute()) return;
  playerpathedit->SetText(OpenDialog1->GetFileName());
  playerneedexec->SetEnabled(true);
  dopset();
}

void TFrameMp::playerneedexecClick(TObject*) { dopset(); }
void TFrameMp::playershowosdClick(TObject*) { dopset(); }
