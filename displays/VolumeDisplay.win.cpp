#include "displays/VolumeDisplay.h"

#include "displays/DisplayPlacement.h"
#include "vcl/Clock.h"

using Displays::ColorChosen;
using Displays::HalfFrame;

void TOSDvForm::showw() {
  if (DisplayPlacementMode == 1) return;
  formsh();
  Timer1->SetEnabled(true);
  startMs_ = ClockNowMs();
}

void TOSDvForm::ShowLevel(int percent) {
  if (DisplayPlacementMode == 1) return;
  showw();
  level->SetPercent(percent);
}

void TOSDvForm::SetLook(const Displays::TVolumeDisplayLook& look) {
  look_ = look;
  applynewsettings();
}

void TOSDvForm::ApplyBarSettings() {
  SetAlphaBlendValue(look_.Opacity);
  if (ColorChosen(look_.FromColor)) level->GetGradient()->SetFromColor(static_cast<TColor>(look_.FromColor));
  if (ColorChosen(look_.ToColor)) level->GetGradient()->SetToColor(static_cast<TColor>(look_.ToColor));
  level->SetStep(look_.Step);
  level->SetInterspace(look_.Spacing);
}

void TOSDvForm::formsh() {
  FreeSize();
  ApplyBarSettings();
  const bool placing = DisplayPlacementMode == 1;
  const bool hidden = !WindowHandle() || !IsWindowVisible(WindowHandle());
  if (placing || look_.Frame == Displays::vfNormal) {
    // The frame is changed only while hidden: a new window under a shown display
    // would flash.
    if (hidden) {
      SetBorderStyle(bsSingle);
      level->SetBevelBold(true);
      level->SetBevelInner(bvSpace);
      RemoveTitleBar();
    }
  } else if (look_.Frame == Displays::vfNone) {
    SetBorderStyle(bsNone);
    level->SetBevelBold(false);
    level->SetBevelInner(bvNone);
  } else {
    SetBorderStyle(bsNone);
    level->SetBevelBold(true);
    level->SetBevelInner(bvSpace);
  }
  SetClientHeight(look_.Place.Height);
  SetClientWidth(look_.Place.Width);
  int top = look_.Place.Top;
  int left = look_.Place.Left;
  if (placing) {
    // The client area stays where it will be without the frame.
    top -= HalfFrame(GetHeight(), GetClientHeight());
    left -= HalfFrame(GetWidth(), GetClientWidth());
  }
  if (look_.KeepInside) {
    top = Displays::KeepInside(top, GetHeight(), Screen->GetHeight());
    left = Displays::KeepInside(left, GetWidth(), Screen->GetWidth());
  }
  SetBounds(left, top, GetWidth(), GetHeight());
  ShowWithoutActivation();
  if (!placing) FixSize();
}

void TOSDvForm::applynewsettings() {
  if (DisplayPlacementMode != 1) return;
  ApplyBarSettings();
}

void TOSDvForm::BeginPlacement() {
  DisplayPlacementMode = 1;
  level->SetPercent(100);
  formsh();
}

void TOSDvForm::EndPlacement() {
  DisplayPlacementMode = 0;
  RECT r{};
  GetWindowRect(GetHandle(), &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  Displays::TVolumePlace place;
  place.Top = r.top + HalfFrame(height, GetClientHeight());
  place.Left = r.left + HalfFrame(width, GetClientWidth());
  place.Height = GetClientHeight();
  place.Width = GetClientWidth();
  // The display keeps it at once; the settings take it through the program.
  look_.Place = place;
  if (OnPlaced) OnPlaced(place);
  HideDisplay();
}

void TOSDvForm::Timer1Timer(TObject*) {
  const std::uint64_t deadline = startMs_ + static_cast<std::uint64_t>(static_cast<std::int64_t>(look_.ShowMs)) + 1000;
  if (ClockNowMs() <= deadline) return;
  HideDisplay();
  Timer1->SetEnabled(false);
}

void TOSDvForm::Publish(TPublisher<TOSDvForm>& p) {
  p.Field(L"level", &TOSDvForm::level);
  p.Field(L"Timer1", &TOSDvForm::Timer1);
  p.Handler(L"Timer1Timer", &TOSDvForm::Timer1Timer);
}
