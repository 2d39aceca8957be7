#include "actions/ActionFrame.h"

void TActionFrame::Publish(TPublisher<TActionFrame>& p) {
  p.Handler(L"ActionCodeClick", &TActionFrame::ActionCodeClick);
  p.Handler(L"ParamOptionClick", &TActionFrame::ParamOptionClick);
}

void TActionFrame::ActionCodeClick(TObject* Sender) {
  if (auto* button = dynamic_cast<Flat::TFlatRadioButton*>(Sender))
    ActionCodeClicked(*button, static_cast<std::uint8_t>(button->Tag()));
}

void TActionFrame::ParamOptionClick(TObject* Sender) {
  if (auto* button = dynamic_cast<Flat::TFlatRadioButton*>(Sender))
    ParamOptionClicked(*button, static_cast<int>(button->Tag()));
}
