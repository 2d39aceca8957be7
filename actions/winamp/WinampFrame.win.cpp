#include "actions/winamp/WinampFrame.h"

#include <cwctype>

#include "actions/winamp/WinampText.h"
#include "displays/OnScreenDisplays.h"
#include "model/ExtSettings.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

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

void TFrameWA::Publish(TPublisher<TFrameWA>& p) {
  p.Field(L"VyPageControl1", &TFrameWA::VyPageControl1);
  p.Field(L"TabSheet1", &TFrameWA::TabSheet1);
  p.Field(L"TabSheet2", &TFrameWA::TabSheet2);
  p.Field(L"TabSheet3", &TFrameWA::TabSheet3);
  p.Field(L"FlatRadioButton1", &TFrameWA::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameWA::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameWA::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameWA::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameWA::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameWA::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameWA::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameWA::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TFrameWA::FlatRadioButton9);
  p.Field(L"FlatRadioButton10", &TFrameWA::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TFrameWA::FlatRadioButton11);
  p.Field(L"labelwapath", &TFrameWA::labelwapath);
  p.Field(L"start", &TFrameWA::start);
  p.Field(L"min", &TFrameWA::min);
  p.Field(L"confdel", &TFrameWA::confdel);
  p.Field(L"wapathedit", &TFrameWA::wapathedit);
  p.Field(L"OpenDialog1", &TFrameWA::OpenDialog1);
  p.Field(L"Labelwainfo", &TFrameWA::Labelwainfo);
  p.Field(L"memowainfo", &TFrameWA::memowainfo);
  p.Field(L"Labelwainfonotag", &TFrameWA::Labelwainfonotag);
  p.Field(L"memowanotaginfo", &TFrameWA::memowanotaginfo);
  p.Field(L"B_wae_tag", &TFrameWA::B_wae_tag);
  p.Field(L"B_wae_bold", &TFrameWA::B_wae_bold);
  p.Field(L"B_wae_italic", &TFrameWA::B_wae_italic);
  p.Field(L"B_wae_under", &TFrameWA::B_wae_under);
  p.Field(L"B_wae_line", &TFrameWA::B_wae_line);
  p.Field(L"B_wae_break", &TFrameWA::B_wae_break);
  p.Field(L"B_wae_font", &TFrameWA::B_wae_font);
  p.Field(L"B_wae_undo", &TFrameWA::B_wae_undo);
  p.Field(L"B_wae_def", &TFrameWA::B_wae_def);
  p.Field(L"B_wae_preview", &TFrameWA::B_wae_preview);
  p.Field(L"Menu_Tags", &TFrameWA::Menu_Tags);
  p.Field(L"FontDialog", &TFrameWA::FontDialog);
  p.Handler(L"FlatRadioButtonClick", &TFrameWA::FlatRadioButtonClick);
  p.Handler(L"optionClick", &TFrameWA::optionClick);
  p.Handler(L"wapatheditButtonClick", &TFrameWA::wapatheditButtonClick);
  p.Handler(L"wapatheditChange", &TFrameWA::wapatheditChange);
  p.Handler(L"memowainfoChange", &TFrameWA::memowainfoChange);
  p.Handler(L"B_wae_tagClick", &TFrameWA::B_wae_tagClick);
  p.Handler(L"Menu_Tags_Click", &TFrameWA::Menu_Tags_Click);
  p.Handler(L"B_wae_settextstyle", &TFrameWA::B_wae_settextstyle);
  p.Handler(L"B_wae_fontClick", &TFrameWA::B_wae_fontClick);
  p.Handler(L"B_wae_undoClick", &TFrameWA::B_wae_undoClick);
  p.Handler(L"B_wae_defClick", &TFrameWA::B_wae_defClick);
  p.Handler(L"B_wae_previewClick", &TFrameWA::B_wae_previewClick);
}

void TFrameWA::Use(const TActionServices& services) { services_ = services; }

std::string TFrameWA::setting(const char* name) const {
  return services_.Settings ? GetIniStg(&services_.Settings->WinAmpSettings, name) : std::string();
}

std::wstring TFrameWA::defaultTemplate() const {
  return DefaultTagTemplate(services_.Texts && services_.Texts->IsRusLang());
}

void TFrameWA::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().getkey();
  const std::pair<Flat::TFlatRadioButton*, std::uint8_t> radios[] = {
      {FlatRadioButton10, 10}, {FlatRadioButton1, 11}, {FlatRadioButton2, 12}, {FlatRadioButton3, 13},
      {FlatRadioButton4, 14},  {FlatRadioButton5, 15}, {FlatRadioButton6, 16}, {FlatRadioButton7, 17},
      {FlatRadioButton8, 18},  {FlatRadioButton9, 19}, {FlatRadioButton11, 20}};
  for (const auto& [radio, radioCode] : radios)
    if (radioCode == code) radio->SetChecked(true);
  setdop();
}

void TFrameWA::setdop() {
  if (IsWinampCode(Bindings().getkey())) {
    const std::string load = setting("loadifneed");
    start->SetChecked(load.empty() || load == "1");
    min->SetChecked(setting("loadminimized") == "1");
    confdel->SetChecked(setting("delwoconfirm") == "1");
    if (const std::string path = setting("wapath"); !path.empty()) wapathedit->SetText(AnsiToString(path));
  }
  memowainfo->SetText(TemplateOrDefault(AsMemoText(setting("wainfo")), defaultTemplate()));
  memowanotaginfo->SetText(TemplateOrDefault(AsMemoText(setting("wanotaginfo")), DefaultNoTagTemplate()));
  B_wae_def->SetEnabled(memowainfo->GetText() != defaultTemplate());
}

void TFrameWA::dopset() {
  if (filling_ || !IsWinampCode(Bindings().getkey()) || !services_.Settings) return;
  TExtSettings& s = *services_.Settings;
  TSettingsLines* list = &s.WinAmpSettings;
  SetIniStg(s, list, "loadifneed", start->GetChecked() ? "1" : "0");
  SetIniStg(s, list, "loadminimized", min->GetChecked() ? "1" : "0");
  SetIniStg(s, list, "delwoconfirm", confdel->GetChecked() ? "1" : "0");
  SetIniStg(s, list, "wapath", StringToAnsi(wapathedit->GetText()));
  SetIniStg(s, list, "wainfo", StringToAnsi(memowainfo->GetText()));
  SetIniStg(s, list, "wanotaginfo", StringToAnsi(memowanotaginfo->GetText()));
  Bindings().setkeydop(WinampParams);
}

void TFrameWA::FlatRadioButtonClick(TObject* Sender) {
  if (filling_) return;
  auto* radio = dynamic_cast<Flat::TFlatRadioButton*>(Sender);
  if (!radio || !radio->GetChecked()) return;
  const std::pair<Flat::TFlatRadioButton*, std::uint8_t> radios[] = {
      {FlatRadioButton10, 10}, {FlatRadioButton1, 11}, {FlatRadioButton2, 12}, {FlatRadioButton3, 13},
      {FlatRadioButton4, 14},  {FlatRadioButton5, 15}, {FlatRadioButton6, 16}, {FlatRadioButton7, 17},
      {FlatRadioButton8, 18},  {FlatRadioButton9, 19}, {FlatRadioButton11, 20}};
  for (const auto& [r, code] : radios)
    if (r == radio) Bindings().setkey(code);
  dopset();
}

void TFrameWA::optionClick(TObject*) { dopset(); }

void TFrameWA::wapatheditButtonClick(TObject*) {
  if (!OpenDialog1->Execute()) return;
  std::wstring path = OpenDialog1->GetFileName();
  if (const auto at = Lower(path).find(L"winamp.exe"); at != std::wstring::npos) path.resize(at);
  wapathedit->SetText(path);
  dopset();
}

void TFrameWA::wapatheditChange(TObject*) { dopset(); }

void TFrameWA::memowainfoChange(TObject*) {
  dopset();
  B_wae_def->SetEnabled(memowainfo->GetText() != defaultTemplate());
}

void TFrameWA::keepUndo() {
  undo_ = memowainfo->GetText();
  B_wae_undo->SetEnabled(true);
}

void TFrameWA::wrapSelection(const std::wstring& open, const std::wstring& close) {
  keepUndo();
  memowainfo->SetSelText(open + memowainfo->GetSelText() + close);
}

void TFrameWA::B_wae_tagClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  Menu_Tags->Popup(at.x, at.y);
}

void TFrameWA::Menu_Tags_Click(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  keepUndo();
  memowainfo->SetSelText(item->GetCaption());
}

void TFrameWA::B_wae_settextstyle(TObject* Sender) {
  auto* button = dynamic_cast<Flat::TFlatButton*>(Sender);
  if (!button) return;
  const std::wstring caption = button->GetCaption();
  if (caption == L"B") wrapSelection(L"<b>", L"</b>");
  else if (caption == L"I") wrapSelection(L"<i>", L"</i>");
  else if (caption == L"U") wrapSelection(L"<u>", L"</u>");
  else if (caption == L"---") wrapSelection(L"<hr>", L"");
  else if (caption == L"|") wrapSelection(L"<br>", L"");
}

void TFrameWA::B_wae_fontClick(TObject*) {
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

void TFrameWA::B_wae_undoClick(TObject*) {
  memowainfo->SetText(undo_);
  B_wae_undo->SetEnabled(false);
  memowainfoChange(memowainfo);  // a text set from code reports no change of its own
}

void TFrameWA::B_wae_defClick(TObject*) {
  keepUndo();
  memowainfo->SetText(defaultTemplate());
  memowainfoChange(memowainfo);
}

void TFrameWA::B_wae_previewClick(TObject*) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t date[32], time[32];
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 32);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 32);
  const std::wstring text = memowainfo->GetText();
  OnScreenDisplays().ShowPopup(L"Test", date, time, text.empty() ? defaultTemplate() : text, 0, 0);
}
