#include "actions/winamp/WinampFrame.h"

#include <cwctype>

#include "actions/winamp/WinampText.h"
#include "displays/OnScreenDisplays.h"
#include "model/ExtSettings.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

bool IsWinampCode(std::uint8_t code) { return code >= 10 && code <= 20; }

// Memo texts keep CR LF; the settings keep each line break as "\n" and give it back.
std::wstring AsMemoText(const std::string& stored) { return AnsiToString(stored); }

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

wchar_t Hex(int v) { return L"0123456789ABCDEF"[v & 15]; }

}  // namespace

void TWinampFrame::Publish(TPublisher<TWinampFrame>& p) {
  p.Field(L"VyPageControl1", &TWinampFrame::VyPageControl1);
  p.Field(L"TabSheet1", &TWinampFrame::TabSheet1);
  p.Field(L"TabSheet2", &TWinampFrame::TabSheet2);
  p.Field(L"TabSheet3", &TWinampFrame::TabSheet3);
  p.Field(L"FlatRadioButton1", &TWinampFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TWinampFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TWinampFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TWinampFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TWinampFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TWinampFrame::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TWinampFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TWinampFrame::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TWinampFrame::FlatRadioButton9);
  p.Field(L"FlatRadioButton10", &TWinampFrame::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TWinampFrame::FlatRadioButton11);
  p.Field(L"labelwapath", &TWinampFrame::labelwapath);
  p.Field(L"start", &TWinampFrame::start);
  p.Field(L"min", &TWinampFrame::min);
  p.Field(L"confdel", &TWinampFrame::confdel);
  p.Field(L"wapathedit", &TWinampFrame::wapathedit);
  p.Field(L"OpenDialog1", &TWinampFrame::OpenDialog1);
  p.Field(L"Labelwainfo", &TWinampFrame::Labelwainfo);
  p.Field(L"memowainfo", &TWinampFrame::memowainfo);
  p.Field(L"Labelwainfonotag", &TWinampFrame::Labelwainfonotag);
  p.Field(L"memowanotaginfo", &TWinampFrame::memowanotaginfo);
  p.Field(L"B_wae_tag", &TWinampFrame::B_wae_tag);
  p.Field(L"B_wae_bold", &TWinampFrame::B_wae_bold);
  p.Field(L"B_wae_italic", &TWinampFrame::B_wae_italic);
  p.Field(L"B_wae_under", &TWinampFrame::B_wae_under);
  p.Field(L"B_wae_line", &TWinampFrame::B_wae_line);
  p.Field(L"B_wae_break", &TWinampFrame::B_wae_break);
  p.Field(L"B_wae_font", &TWinampFrame::B_wae_font);
  p.Field(L"B_wae_undo", &TWinampFrame::B_wae_undo);
  p.Field(L"B_wae_def", &TWinampFrame::B_wae_def);
  p.Field(L"B_wae_preview", &TWinampFrame::B_wae_preview);
  p.Field(L"Menu_Tags", &TWinampFrame::Menu_Tags);
  p.Field(L"FontDialog", &TWinampFrame::FontDialog);
  p.Handler(L"optionClick", &TWinampFrame::optionClick);
  p.Handler(L"wapatheditButtonClick", &TWinampFrame::wapatheditButtonClick);
  p.Handler(L"wapatheditChange", &TWinampFrame::wapatheditChange);
  p.Handler(L"memowainfoChange", &TWinampFrame::memowainfoChange);
  p.Handler(L"B_wae_tagClick", &TWinampFrame::B_wae_tagClick);
  p.Handler(L"Menu_Tags_Click", &TWinampFrame::Menu_Tags_Click);
  p.Handler(L"B_wae_settextstyle", &TWinampFrame::B_wae_settextstyle);
  p.Handler(L"B_wae_fontClick", &TWinampFrame::B_wae_fontClick);
  p.Handler(L"B_wae_undoClick", &TWinampFrame::B_wae_undoClick);
  p.Handler(L"B_wae_defClick", &TWinampFrame::B_wae_defClick);
  p.Handler(L"B_wae_previewClick", &TWinampFrame::B_wae_previewClick);
}

void TWinampFrame::Use(const TActionServices& services) { services_ = services; }

std::string TWinampFrame::setting(const char* name) const {
  return services_.Settings ? GetIniStg(&services_.Settings->WinAmpSettings, name) : std::string();
}

bool TWinampFrame::russian() const { return services_.Texts && services_.Texts->IsRusLang(); }

std::wstring TWinampFrame::defaultTemplate() const { return DefaultTagTemplate(russian()); }

void TWinampFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().ActionCode();
  const std::pair<Flat::TFlatRadioButton*, std::uint8_t> radios[] = {
      {FlatRadioButton10, 10}, {FlatRadioButton1, 11}, {FlatRadioButton2, 12}, {FlatRadioButton3, 13},
      {FlatRadioButton4, 14},  {FlatRadioButton5, 15}, {FlatRadioButton6, 16}, {FlatRadioButton7, 17},
      {FlatRadioButton8, 18},  {FlatRadioButton9, 19}, {FlatRadioButton11, 20}};
  for (const auto& [radio, radioCode] : radios)
    if (radioCode == code) radio->SetChecked(true);
  setdop();
}

void TWinampFrame::setdop() {
  if (IsWinampCode(Bindings().ActionCode())) {
    const std::string load = setting("loadifneed");
    start->SetChecked(load.empty() || load == "1");
    min->SetChecked(setting("loadminimized") == "1");
    confdel->SetChecked(setting("delwoconfirm") == "1");
    if (const std::string path = setting("wapath"); !path.empty()) wapathedit->SetText(AnsiToString(path));
  }
  // A default follows the language of the windows, whichever language stored it.
  memowainfo->SetText(TagTemplateFor(AsMemoText(setting("wainfo")), russian()));
  memowanotaginfo->SetText(NoTagTemplateFor(AsMemoText(setting("wanotaginfo")), russian()));
  showDefaultEnabled();
}

void TWinampFrame::dopset() {
  if (filling_ || !IsWinampCode(Bindings().ActionCode()) || !services_.Settings) return;
  TExtSettings& s = *services_.Settings;
  TSettingsLines* list = &s.WinAmpSettings;
  SetIniStg(s, list, "loadifneed", start->GetChecked() ? "1" : "0");
  SetIniStg(s, list, "loadminimized", min->GetChecked() ? "1" : "0");
  SetIniStg(s, list, "delwoconfirm", confdel->GetChecked() ? "1" : "0");
  SetIniStg(s, list, "wapath", StringToAnsi(wapathedit->GetText()));
  // A template left at its default is stored as "-": shown in the language of the
  // moment, and never in letters the system's code page may not hold.
  SetIniStg(s, list, "wainfo", StringToAnsi(StoredTagTemplate(memowainfo->GetText())));
  SetIniStg(s, list, "wanotaginfo", StringToAnsi(StoredNoTagTemplate(memowanotaginfo->GetText())));
  Bindings().SetParams(WinampParams);
}

void TWinampFrame::optionClick(TObject*) { dopset(); }

void TWinampFrame::wapatheditButtonClick(TObject*) {
  if (!OpenDialog1->Execute()) return;
  std::wstring path = OpenDialog1->GetFileName();
  if (const auto at = Lower(path).find(L"winamp.exe"); at != std::wstring::npos) path.resize(at);
  wapathedit->SetText(path);
  dopset();
}

void TWinampFrame::wapatheditChange(TObject*) { dopset(); }

void TWinampFrame::memowainfoChange(TObject*) {
  dopset();
  showDefaultEnabled();
}

// Default puts back both templates: it is there while either differs from its default.
void TWinampFrame::showDefaultEnabled() {
  B_wae_def->SetEnabled(memowainfo->GetText() != defaultTemplate() ||
                        memowanotaginfo->GetText() != DefaultNoTagTemplate(russian()));
}

void TWinampFrame::keepUndo() {
  undo_ = memowainfo->GetText();
  B_wae_undo->SetEnabled(true);
}

void TWinampFrame::wrapSelection(const std::wstring& open, const std::wstring& close) {
  keepUndo();
  memowainfo->SetSelText(open + memowainfo->GetSelText() + close);
}

void TWinampFrame::B_wae_tagClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  Menu_Tags->Popup(at.x, at.y);
}

void TWinampFrame::Menu_Tags_Click(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  keepUndo();
  memowainfo->SetSelText(item->GetCaption());
}

void TWinampFrame::B_wae_settextstyle(TObject* Sender) {
  auto* button = dynamic_cast<Flat::TFlatButton*>(Sender);
  if (!button) return;
  const std::wstring caption = button->GetCaption();
  if (caption == L"B") wrapSelection(L"<b>", L"</b>");
  else if (caption == L"I") wrapSelection(L"<i>", L"</i>");
  else if (caption == L"U") wrapSelection(L"<u>", L"</u>");
  else if (caption == L"---") wrapSelection(L"<hr>", L"");
  else if (caption == L"|") wrapSelection(L"<br>", L"");
}

void TWinampFrame::B_wae_fontClick(TObject*) {
  if (!FontDialog->Execute()) return;
  const TFont* font = FontDialog->GetFont();
  const COLORREF c = ColorToRGB(font->GetColor());
  std::wstring color = L"#";
  for (int part : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
    color += Hex(part >> 4);
    color += Hex(part);
  }
  wrapSelection(L"<FONT face=\"" + font->GetName() + L"\" size=\"" + std::to_wstring(font->GetSize()) + L"\" color=\"" +
                    color + L"\">",
                L"</FONT>");
}

void TWinampFrame::B_wae_undoClick(TObject*) {
  memowainfo->SetText(undo_);
  B_wae_undo->SetEnabled(false);
  memowainfoChange(memowainfo);  // a text set from code reports no change of its own
}

void TWinampFrame::B_wae_defClick(TObject*) {
  keepUndo();
  memowainfo->SetText(defaultTemplate());
  memowanotaginfo->SetText(DefaultNoTagTemplate(russian()));
  memowainfoChange(memowainfo);
}

void TWinampFrame::B_wae_previewClick(TObject*) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t date[32], time[32];
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 32);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 32);
  const std::wstring text = memowainfo->GetText();
  const std::wstring caption = services_.Texts ? services_.Texts->GetLngString(L"Str.PopupTestCaption", L"Test") : L"Test";
  OnScreenDisplays().ShowPopup(caption, date, time, text.empty() ? defaultTemplate() : text, 0, 0);
}

void TWinampFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  if (filling_ || !button.GetChecked()) return;
  Bindings().SetActionCode(code);
  dopset();
}

}  // namespace Actions
