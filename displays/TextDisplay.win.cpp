#include "displays/TextDisplay.h"

#include <algorithm>
#include <utility>

#include "displays/DisplayPlacement.h"
#include "vcl/Clock.h"

namespace {
// The form's colour and the colour key: where it shows, the screen below shows.
constexpr TColor kSeeThrough = 0xFEFFFF;
}  // namespace

using Displays::ColorChosen;

std::uint64_t ProblemShowMs(std::size_t textLength, std::int32_t showMs) {
  // A second and a half to see it come, and about as long per character as it takes
  // to read one; up to a quarter of a minute for the longest.
  constexpr std::uint64_t least = 3000, most = 15000;
  const std::uint64_t perCharacter = 60;
  const std::uint64_t reading = std::clamp<std::uint64_t>(1500 + perCharacter * textLength, least, most);
  const std::uint64_t notice = static_cast<std::uint64_t>(std::max<std::int64_t>(showMs, 0)) + 1000;
  return std::max(reading, notice);
}

void TOSDtForm::SetLook(const Displays::TTextDisplayLook& look) {
  look_ = look;
  applynewsettings();
}

void TOSDtForm::ApplyLabelLook() {
  Displays::ApplyFont(VyLabel1->GetFont(), look_.Font);
  if (ColorChosen(look_.TextColor)) VyLabel1->GetFont()->SetColor(static_cast<TColor>(look_.TextColor));
}

void TOSDtForm::ApplyColors() {
  if (look_.OnBackground) {
    if (ColorChosen(look_.BackColor)) {
      SetColor(static_cast<TColor>(look_.BackColor));
      waosd->SetBackColor(static_cast<TColor>(look_.BackColor));
    }
  } else {
    SetColor(kSeeThrough);
    waosd->SetBackColor(kSeeThrough);
  }
  if (ColorChosen(look_.TextColor)) {
    const auto color = static_cast<TColor>(look_.TextColor);
    waosd->SetBarColor(color);
    waosd->SetBorderColor(color);
    waosd->SetFlatColor(color);
  }
  SetAlphaBlendValue(look_.Opacity);
}

void TOSDtForm::showing(std::uint8_t Kind, const std::wstring& Text) {
  const bool placing = DisplayPlacementMode == 1;
  if (placing && Kind != tkPlacement) return;
  if (!shown_) {
    ApplyColors();
    Layout(Kind, Text);
  } else if (Kind == tkWithBar && lastKind_ == tkWithBar) {
    // A running track display: the size stays, only the text follows.
    SetShownText(Text);
  } else {
    Layout(Kind, Text);
  }
  if (Kind != tkPlacement) {
    if (!clockRunning_) Timer1->SetEnabled(true);
    clockRunning_ = true;
    startMs_ = ClockNowMs();
    problemUnseen_ = Kind == tkProblem;
    holdMs_ = Kind == tkProblem ? ProblemShowMs(Text.size(), look_.ShowMs)
                                : static_cast<std::uint64_t>(static_cast<std::int64_t>(look_.ShowMs)) + 1000;
  }
  if (!placing) shown_ = true;
  lastKind_ = Kind;
}

void TOSDtForm::SetShownText(const std::wstring& text) {
  VyLabel1->SetCaption(text);
  // The window says what it shows, to screen readers and whatever else reads windows.
  SetCaption(text);
}

void TOSDtForm::Layout(std::uint8_t kind, const std::wstring& text) {
  ApplyLabelLook();
  // One line of the text's own size, unless a problem must wrap to fit.
  VyLabel1->SetWordWrap(false);
  VyLabel1->SetAutoSize(true);
  SetShownText(text);
  int width = 0;
  int height = 0;
  if (kind == tkWithBar) {
    waosd->SetTop(VyLabel1->GetHeight() + 20);
    waosd->SetVisible(true);
    width = std::max(VyLabel1->GetWidth(), waosd->GetWidth()) + 20;
    height = VyLabel1->GetHeight() + waosd->GetHeight() + 30;
  } else {
    waosd->SetVisible(false);
    if (kind == tkProblem) FitNoticeToScreen();
    width = VyLabel1->GetWidth() + 20;
    height = VyLabel1->GetHeight() + 20;
  }
  SetClientWidth(width);
  SetClientHeight(height);
  int left = look_.Left;
  int top = look_.Top;
  if (look_.KeepInside) {
    top = Displays::KeepInside(top, GetHeight(), Screen->GetHeight());
    left = Displays::KeepInside(left, GetWidth(), Screen->GetWidth());
  }
  SetBounds(left, top, GetWidth(), GetHeight());
  ShowWithoutActivation();
}

void TOSDtForm::FitNoticeToScreen() {
  // A problem names what it is about (a skin's picture, a file), which can be any
  // length: wider than the screen it wraps at the screen's width, and what is still
  // too long (a word wider than the screen, more lines than the screen holds) is cut
  // at the screen's edge; the trace has it whole.
  const int most = std::max(Screen->GetWidth() - 60, 200);
  if (VyLabel1->GetWidth() <= most) return;
  VyLabel1->SetWordWrap(true);
  VyLabel1->SetAutoSize(false);
  int width = most, height = VyLabel1->GetHeight();
  VyLabel1->SetWidth(most);
  VyLabel1->CanAutoSize(width, height);
  // As wide as its widest line, which a break between words leaves short of the
  // width it wrapped at: the window's margin is then the same on either side of
  // the text, as around a short one.
  VyLabel1->SetWidth(std::clamp(width, 1, most));
  VyLabel1->SetHeight(std::min(height, std::max(Screen->GetHeight() - 60, 40)));
}

void TOSDtForm::applynewsettings() {
  if (DisplayPlacementMode != 1) return;
  ApplyLabelLook();
  ApplyColors();
  SetClientWidth(VyLabel1->GetWidth() + 20);
  SetClientHeight(VyLabel1->GetHeight() + 20);
}

void TOSDtForm::Timer1Timer(TObject*) {
  // A problem is told once. The first tick after it was put up comes after its
  // paint; one that comes past its whole time means the thread was held meanwhile
  // (the rest of a start, a busy machine) and nobody has seen it yet: its time
  // starts then.
  const bool firstSinceProblem = std::exchange(problemUnseen_, false);
  const std::uint64_t deadline = startMs_ + holdMs_;
  if (!clockRunning_ || ClockNowMs() <= deadline) return;
  if (firstSinceProblem) {
    startMs_ = ClockNowMs();
    return;
  }
  HideDisplay();
  Timer1->SetEnabled(false);
  shown_ = false;
  SetShownText(L"");
  clockRunning_ = false;
}

void TOSDtForm::Publish(TPublisher<TOSDtForm>& p) {
  p.Field(L"VyLabel1", &TOSDtForm::VyLabel1);
  p.Field(L"waosd", &TOSDtForm::waosd);
  p.Field(L"Timer1", &TOSDtForm::Timer1);
  p.Handler(L"Timer1Timer", &TOSDtForm::Timer1Timer);
}
