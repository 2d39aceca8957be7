#include "core/mainwindow/InputForm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/language/LanguageTranslate.h"

void TInputForm::Publish(TPublisher<TInputForm>& p) {
  p.Field(L"InputTab", &TInputForm::InputTab);
  p.Field(L"KeyTab", &TInputForm::KeyTab);
  p.Field(L"NameTab", &TInputForm::NameTab);
  p.Field(L"SettingTab", &TInputForm::SettingTab);
  p.Field(L"L_PressKey", &TInputForm::L_PressKey);
  p.Field(L"Panel1", &TInputForm::Panel1);
  p.Field(L"Panel2", &TInputForm::Panel2);
  p.Field(L"NewKeyName", &TInputForm::NewKeyName);
  p.Field(L"FlatButton1", &TInputForm::FlatButton1);
  p.Field(L"keyoptautopress", &TInputForm::keyoptautopress);
  p.Field(L"keyoptautopressspeed", &TInputForm::keyoptautopressspeed);
  p.Field(L"labelspeed", &TInputForm::labelspeed);
  p.Field(L"OSDkeyName", &TInputForm::OSDkeyName);
  p.Field(L"FlatButton2", &TInputForm::FlatButton2);
  p.Field(L"Timer1", &TInputForm::Timer1);
  p.Handler(L"FormCreate", &TInputForm::FormCreate);
  p.Handler(L"Timer1Timer", &TInputForm::Timer1Timer);
  p.Handler(L"NewKeyNameChange", &TInputForm::NewKeyNameChange);
  p.Handler(L"NewKeyNameKeyPress", &TInputForm::NewKeyNameKeyPress);
  p.Handler(L"FlatButton1Click", &TInputForm::FlatButton1Click);
  p.Handler(L"FlatButton2Click", &TInputForm::FlatButton2Click);
  p.Handler(L"keyoptautopressspeedChange", &TInputForm::keyoptautopressspeedChange);
  p.Message(CM_DIALOGKEY, &TInputForm::CMDialogKey);
}

TInputForm::~TInputForm() { endCapture(); }

void TInputForm::FormCreate(TObject*) {
  // The record holds no more than these; what is typed is what is stored.
  NewKeyName->SetMaxLength(NameLength);
  OSDkeyName->SetMaxLength(DisplayTextLength);
  InputTab->OnChange = [this](TObject*) { InputTabChange(); };
  prompt_ = L_PressKey->GetCaption();
  keyoptautopressspeedChange(nullptr);
}

void TInputForm::Showing(std::uint8_t Mode, TCustomForm* Over) {
  // The prompt the last showing may have replaced, translated again.
  L_PressKey->SetCaption(prompt_);
  if (Language) ::TranslateComponents(*Language, *this);
  prompt_ = L_PressKey->GetCaption();
  showing_ = true;
  mode_ = Mode;
  Vy::TVyTabSheet* const pages[] = {KeyTab, NameTab, SettingTab};
  for (int i = 0; i < 3; ++i) pages[i]->SetTabVisible(Mode == 0);
  Vy::TVyTabSheet* first = Mode == 1 ? KeyTab : Mode == 3 ? SettingTab : NameTab;
  showKeyState();
  layOut();
  // The control focused last time may be on a page hidden now.
  SetActiveControl(nullptr);
  InputTab->SetActivePage(first);
  // The page change switches capture mode; setting the same page again does not
  // report a change, so it is switched here too.
  InputTabChange();
  NewKeyNameChange(nullptr);
  keyoptautopressspeedChange(nullptr);  // the rate's unit in the current language
  if (Over) {
    SetTop(static_cast<int>(std::lround((Over->GetHeight() - GetHeight()) / 2.0)) + Over->GetTop());
    SetLeft(static_cast<int>(std::lround((Over->GetWidth() - GetWidth()) / 2.0)) + Over->GetLeft());
  }
}

void TInputForm::layOut() {
  // The prompt takes the lines its language needs; the modifiers follow it.
  const int belowPrompt = L_PressKey->GetTop() + L_PressKey->GetHeight() + 10;
  Panel1->SetTop(belowPrompt);
  Panel2->SetTop(belowPrompt);
  if (mode_ == 0) fitHeight({KeyTab, NameTab, SettingTab});
  else fitHeight({mode_ == 1 ? KeyTab : mode_ == 3 ? SettingTab : NameTab});
}

// The dialog is as tall as the page shown needs (all three, under their tabs, in
// mode 0): below a page's lowest control the margin it keeps above its highest, so
// no empty band is left under a page shorter than the others or a shorter text.
void TInputForm::fitHeight(std::initializer_list<Vy::TVyTabSheet*> pages) {
  int sheet = 0;
  for (Vy::TVyTabSheet* page : pages) {
    int top = std::numeric_limits<int>::max(), bottom = 0;
    for (int i = 0; i < page->ControlCount(); ++i) {
      const TControl* control = page->Controls(i);
      if (!control->GetVisible()) continue;
      top = std::min(top, control->GetTop());
      bottom = std::max(bottom, control->GetTop() + control->GetHeight());
    }
    if (bottom > 0) sheet = std::max(sheet, bottom + top);
  }
  const TRect shown = InputTab->DisplayRect();
  InputTab->SetHeight(sheet + InputTab->GetHeight() - (shown.Bottom - shown.Top));
  SetClientHeight(2 * InputTab->GetTop() + InputTab->GetHeight());
}

void TInputForm::setk(const TKeyEvent&) {
  Timer1->SetEnabled(false);
  // A key that comes after the dialog went (a late message) closes nothing.
  if (showing_) SetModalResult(ResultKeyCaptured);
}

void TInputForm::EscPress() {
  if (showing_) SetModalResult(ResultEscaped);
}

void TInputForm::InputTabChange() {
  const bool keyPage = showing_ && InputTab->GetActivePage() == KeyTab;
  if (Engine) Engine->SetCaptureMode(keyPage);
  Timer1->SetEnabled(keyPage);
  if (keyPage) {
    showKeyState();
    showModifiers();
  }
}

// Qorn may be turned on or off while the dialog is open (the tray's menu, its hot key).
void TInputForm::Timer1Timer(TObject*) {
  showKeyState();
  showModifiers();
}

// While Qorn is off the prompt says so, and no modifiers show: the engine hears of
// none. The strip shows the modifiers with their side or without, as the option is.
void TInputForm::showKeyState() {
  const bool off = KeysTurnedOff && KeysTurnedOff();
  const bool sideAgnostic = SideAgnostic && SideAgnostic();
  std::wstring prompt = prompt_;
  if (off) {
    constexpr const wchar_t* english =
        L"Qorn is turned off: no key reaches it. Choose \"Turn on\" in its tray menu to bind a key. Esc closes this "
        L"window.";
    prompt = Language ? Language->GetLngString(L"Str.CaptureQornOff", english) : english;
  }
  if (prompt == L_PressKey->GetCaption() && Panel1->GetVisible() == (!off && !sideAgnostic) &&
      Panel2->GetVisible() == (!off && sideAgnostic))
    return;
  L_PressKey->SetCaption(prompt);
  Panel1->SetVisible(!off && !sideAgnostic);
  Panel2->SetVisible(!off && sideAgnostic);
  layOut();
}

// Each label is lit while its modifier is down; the side-agnostic ones while either
// side is (the sides of one kind lie mirrored: Shift at 1 and 8, Alt at 4 and 5).
void TInputForm::showModifiers() {
  const std::string state = Engine ? Engine->ModifierStateStr() : std::string(NoModifiers);
  auto down = [&](int i) { return i < static_cast<int>(state.size()) && state[static_cast<std::size_t>(i)] == '1'; };
  for (int i = 0; i < Panel1->ControlCount(); ++i) Panel1->Controls(i)->SetEnabled(down(i));
  for (int i = 0; i < Panel2->ControlCount(); ++i) Panel2->Controls(i)->SetEnabled(down(i) || down(7 - i));
}

void TInputForm::NewKeyNameChange(TObject*) { FlatButton1->SetEnabled(!NewKeyName->GetText().empty()); }

void TInputForm::NewKeyNameKeyPress(TObject*, wchar_t& Key) {
  if (Key != L'\r' || NewKeyName->GetText().empty()) return;
  Key = 0;
  FlatButton1Click(nullptr);
}

void TInputForm::FlatButton1Click(TObject*) { SetModalResult(ResultNameOk); }

// Esc that reaches the window (the engine took it not: Qorn is off) cancels on every
// page; a key page that captures takes Esc in the engine before it gets here.
void TInputForm::CMDialogKey(TMessage& m) {
  if (m.WParam == VK_ESCAPE && showing_) {
    SetModalResult(ResultEscaped);
    m.Result = 1;
    return;
  }
  QORN_INHERITED(m);
}

void TInputForm::FlatButton2Click(TObject*) { SetModalResult(ResultOptionsOk); }

void TInputForm::keyoptautopressspeedChange(TObject*) {
  std::wstring text = Language ? Language->GetLngString(L"Str.RepeatsPerSecond", L"%n / sec") : L"%n / sec";
  if (const std::size_t at = text.find(L"%n"); at != std::wstring::npos)
    text.replace(at, 2, std::to_wstring(keyoptautopressspeed->GetPosition() + 1));
  labelspeed->SetCaption(text);
}

// The name is typed at once: the name page gives its box the focus when it comes up.
void TInputForm::Activate() {
  TForm::Activate();
  if (InputTab->GetActivePage() == NameTab && NewKeyName->CanFocus()) NewKeyName->SetFocus();
}

void TInputForm::DoHide() {
  endCapture();
  TForm::DoHide();
}

void TInputForm::endCapture() {
  showing_ = false;
  if (Timer1) Timer1->SetEnabled(false);
  if (Engine) Engine->SetCaptureMode(false);
}
