#include "core/mainwindow/SettingsFrame.h"

TSettingsFrame::TSettingsFrame(TComponent* AOwner) : TFrame(AOwner) {}

TSettingsFrame::~TSettingsFrame() = default;

void TSettingsFrame::Publish(TPublisher<TSettingsFrame>& p) {
  p.Handler(L"OptionClick", &TSettingsFrame::OptionClick);
  p.Handler(L"OptionChange", &TSettingsFrame::OptionChange);
  p.Handler(L"OptionScroll", &TSettingsFrame::OptionScroll);
}

void TSettingsFrame::Use(const TPageServices& services) {
  services_ = services;
  options_ = std::make_unique<TSettingsPages>(*this, services_);
}

void TSettingsFrame::ApplyStoredSettings(bool firstRun) {
  if (options_) options_->ApplyMainSettings(firstRun);
}

void TSettingsFrame::ShowStateTexts() {
  if (options_) options_->ShowStateTexts();
}

void TSettingsFrame::OptionClick(TObject* Sender) {
  if (options_) options_->Clicked(Sender);
}

void TSettingsFrame::OptionChange(TObject* Sender) {
  if (options_) options_->Changed(Sender);
}

// The scroll bars' events carry the position; the rules read it from the control.
void TSettingsFrame::OptionScroll(TObject* Sender, int) {
  if (options_) options_->Changed(Sender);
}
