#include "actions/othertools/OtherToolsFrame.h"

#include <array>

#include "actions/othertools/OtherToolsCommand.h"
#include "model/ActionParams.h"
#include "model/Texts.h"
#include "vcl/DateUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

constexpr int OtherToolsBase = 100;
constexpr int FieldPasteCode = OtherToolsBase + static_cast<int>(TOtherToolsCode::FieldPaste);
constexpr int ScreenshotCode = OtherToolsBase + static_cast<int>(TOtherToolsCode::Screenshot);
bool IsOtherToolsCode(int code) { return code > OtherToolsBase && code <= OtherToolsBase + 9; }

// The parts of a format (inserted at the caret) and whole formats (replacing the text).
constexpr std::array<const wchar_t*, 16> FormatParts = {L"d",  L"dd",   L"ddd", L"dddd", L"m", L"mm", L"mmm", L"mmmm",
                                                        L"yy", L"yyyy", L"h",   L"hh",   L"n", L"nn", L"s",   L"ss"};
constexpr std::array<const wchar_t*, 6> FormatTemplates = {
    L"dd.mm.yyyy dddd hh:nn:ss", L"dd.mm.yyyy hh:nn:ss", L"dd mmmm yyyy", L"hh:nn:ss", L"hh:nn", L"dd\\mm\\yyyy"};

const wchar_t AboutFormatRussian[] =
    L"Для записи формата используйте:\r\r"
    L"d\\dd\\ddd\\dddd - для записи дня\r"
    L"m\\mm\\mmm\\mmmm - для записи месяца\r"
    L"yy\\yyyy - для записи года\r"
    L"h\\hh - для записи часа\r"
    L"n\\nn - для записи минут\r"
    L"s\\ss - для записи секунд\r"
    L"и любые символы для разделения (.\\:\\-)";
const wchar_t AboutFormatEnglish[] =
    L"To write, use the format:\r\r"
    L"d\\dd\\ddd\\dddd - for days\r"
    L"m\\mm\\mmm\\mmmm - for month\r"
    L"yy\\yyyy - for year\r"
    L"h\\hh - for hours\r"
    L"n\\nn - for minutes\r"
    L"s\\ss - for seconds\r"
    L"and any characters to separate (.\\:\\-)";

}  // namespace

void TFrameOther::Publish(TPublisher<TFrameOther>& p) {
  p.Field(L"FlatRadioButton1", &TFrameOther::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameOther::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameOther::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameOther::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameOther::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameOther::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameOther::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameOther::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TFrameOther::FlatRadioButton9);
  p.Field(L"FlatRadioButton10", &TFrameOther::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TFrameOther::FlatRadioButton11);
  p.Field(L"Label1", &TFrameOther::Label1);
  p.Field(L"PreviewLabel", &TFrameOther::PreviewLabel);
  p.Field(L"FlatEdit1", &TFrameOther::FlatEdit1);
  p.Field(L"FlatCheckBox1", &TFrameOther::FlatCheckBox1);
  p.Field(L"VyButtonEdit1", &TFrameOther::VyButtonEdit1);
  p.Field(L"FlatComboBox1", &TFrameOther::FlatComboBox1);
  p.Field(L"cb_include_cursor", &TFrameOther::cb_include_cursor);
  p.Field(L"PopupMenuDateTimeFormat", &TFrameOther::PopupMenuDateTimeFormat);
  p.Field(L"M_AboutFormat", &TFrameOther::M_AboutFormat);
  p.Field(L"browsfolder", &TFrameOther::browsfolder);
  p.Handler(L"FlatRadioButton1Click", &TFrameOther::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameOther::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameOther::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameOther::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameOther::FlatRadioButton5Click);
  p.Handler(L"FlatRadioButton6Click", &TFrameOther::FlatRadioButton6Click);
  p.Handler(L"FlatRadioButton7Click", &TFrameOther::FlatRadioButton7Click);
  p.Handler(L"FlatRadioButton8Click", &TFrameOther::FlatRadioButton8Click);
  p.Handler(L"FlatRadioButton9Click", &TFrameOther::FlatRadioButton9Click);
  p.Handler(L"FlatRadioButton10Click", &TFrameOther::FlatRadioButton10Click);
  p.Handler(L"FlatRadioButton11Click", &TFrameOther::FlatRadioButton11Click);
  p.Handler(L"FlatEdit1Change", &TFrameOther::FlatEdit1Change);
  p.Handler(L"FlatEdit1ButtonClick", &TFrameOther::FlatEdit1ButtonClick);
  p.Handler(L"PopupMenuDateTimeFormatPopup", &TFrameOther::PopupMenuDateTimeFormatPopup);
  p.Handler(L"M_AboutFormatClick", &TFrameOther::M_AboutFormatClick);
  p.Handler(L"FlatCheckBox1Click", &TFrameOther::FlatCheckBox1Click);
  p.Handler(L"VyButtonEdit1ButtonClick", &TFrameOther::VyButtonEdit1ButtonClick);
  p.Handler(L"VyButtonEdit1Change", &TFrameOther::VyButtonEdit1Change);
  p.Handler(L"FlatComboBox1Change", &TFrameOther::FlatComboBox1Change);
  p.Handler(L"cb_include_cursorClick", &TFrameOther::cb_include_cursorClick);
}

Flat::TFlatRadioButton* TFrameOther::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4, FlatRadioButton5, FlatRadioButton6,
                                            FlatRadioButton7, FlatRadioButton8, FlatRadioButton9};
  return subCode >= 1 && subCode <= 9 ? radios[subCode - 1] : nullptr;
}

void TFrameOther::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().getkey();
  const std::string params = IsOtherToolsCode(code) ? Bindings().getkeydop() : std::string();
  for (int sub = 1; sub <= 9; ++sub) radio(sub)->SetChecked(code == OtherToolsBase + sub);
  const TOtherToolsParams p = ReadOtherToolsParams(params);
  FlatRadioButton10->SetChecked(code == FieldPasteCode && p.Paste == TFieldPaste::KeyGroups);
  FlatRadioButton11->SetChecked(code == FieldPasteCode && p.Paste == TFieldPaste::DateTime);
  const bool ownFormat = (code == 102 || code == FieldPasteCode) && p.TimeFormat != ParamAbsent;
  FlatEdit1->SetText(AnsiToString(ownFormat ? p.TimeFormat : std::string(DefaultTimeFormat)));
  loadScreenshot(code == ScreenshotCode ? params : std::string());
  checkscontrol();
}

void TFrameOther::loadScreenshot(const std::string& params) {
  const TOtherToolsParams p = ReadOtherToolsParams(params);
  FlatCheckBox1->SetChecked(!p.Folder.empty());
  VyButtonEdit1->SetText(AnsiToString(p.Folder));
  FlatComboBox1->SetItemIndex(p.Extension == "jpg" ? 1 : 0);
  cb_include_cursor->SetChecked(p.IncludeCursor);
}

bool TFrameOther::formatShown() const {
  return FlatRadioButton2->GetChecked() || (FlatRadioButton3->GetChecked() && FlatRadioButton11->GetChecked());
}

void TFrameOther::checkscontrol() {
  const bool paste = FlatRadioButton3->GetChecked();
  if (!paste) {
    FlatRadioButton10->SetChecked(false);
    FlatRadioButton11->SetChecked(false);
  }
  FlatRadioButton10->SetEnabled(paste);
  FlatRadioButton11->SetEnabled(paste);
  const bool format = formatShown();
  Label1->SetVisible(format);
  PreviewLabel->SetVisible(format);
  FlatEdit1->SetVisible(format);
  if (format) showPreview();
  const bool shot = FlatRadioButton8->GetChecked();
  if (!shot && FlatCheckBox1->GetChecked()) {
    const TOnExit refill([this, was = filling_] { filling_ = was; });
    filling_ = true;
    FlatCheckBox1->SetChecked(false);
  }
  for (TControl* c : std::initializer_list<TControl*>{FlatCheckBox1, VyButtonEdit1, FlatComboBox1, cb_include_cursor})
    c->SetVisible(shot);
  VyButtonEdit1->SetEnabled(FlatCheckBox1->GetChecked());
  FlatComboBox1->SetEnabled(FlatCheckBox1->GetChecked());
}

void TFrameOther::showPreview() { PreviewLabel->SetCaption(FormatDateTime(FlatEdit1->GetText(), Now())); }

void TFrameOther::writeParam(const char* name, const std::string& value) {
  if (const auto next = SetParamOnAct(Bindings().getkeydop(), name, value)) Bindings().setkeydop(*next);
}

void TFrameOther::writeFormat() { writeParam("formattime", StringToAnsi(FlatEdit1->GetText())); }

void TFrameOther::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  const int before = Bindings().getkey();
  Bindings().setkey(static_cast<std::uint8_t>(OtherToolsBase + subCode));
  // Another type's parameters mean nothing here.
  if (!IsOtherToolsCode(before)) Bindings().setkeydop("");
  switch (static_cast<TOtherToolsCode>(subCode)) {
    case TOtherToolsCode::DateTime:
      // The format shown is the one the key uses: without it the display would read "-nil-".
      writeFormat();
      break;
    case TOtherToolsCode::Screenshot: {
      const TOnExit refill([this, was = filling_] { filling_ = was; });
      filling_ = true;
      loadScreenshot(Bindings().getkeydop());
      break;
    }
    default: break;
  }
  checkscontrol();
}

void TFrameOther::FlatRadioButton1Click(TObject*) { radioClick(1); }
void TFrameOther::FlatRadioButton2Click(TObject*) { radioClick(2); }
void TFrameOther::FlatRadioButton3Click(TObject*) { radioClick(3); }
void TFrameOther::FlatRadioButton4Click(TObject*) { radioClick(4); }
void TFrameOther::FlatRadioButton5Click(TObject*) { radioClick(5); }
void TFrameOther::FlatRadioButton6Click(TObject*) { radioClick(6); }
void TFrameOther::FlatRadioButton7Click(TObject*) { radioClick(7); }
void TFrameOther::FlatRadioButton8Click(TObject*) { radioClick(8); }
void TFrameOther::FlatRadioButton9Click(TObject*) { radioClick(9); }

void TFrameOther::FlatRadioButton10Click(TObject*) {
  if (filling_ || !FlatRadioButton10->GetChecked() || !FlatRadioButton3->GetChecked()) return;
  writeParam("specpaste", "1cdkey");
  checkscontrol();
}

void TFrameOther::FlatRadioButton11Click(TObject*) {
  if (filling_ || !FlatRadioButton11->GetChecked() || !FlatRadioButton3->GetChecked()) return;
  writeParam("specpaste", "2time");
  writeFormat();
  checkscontrol();
}

void TFrameOther::FlatEdit1Change(TObject*) {
  if (FlatEdit1->GetVisible()) showPreview();
  if (filling_ || !formatShown()) return;
  writeFormat();
}

void TFrameOther::FlatEdit1ButtonClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  PopupMenuDateTimeFormat->Popup(at.x, at.y);
}

void TFrameOther::makeFormatItems() {
  // Parts first, then the templates; the "about" item the form holds stays last.
  int index = 0;
  for (std::size_t i = 0; i < FormatParts.size() + FormatTemplates.size(); ++i) {
    auto* item = new TMenuItem(PopupMenuDateTimeFormat);
    item->SetTag(static_cast<intptr_t>(i));
    if (i < FormatParts.size()) item->OnClick = [this](TObject* s) { M_FormatPartClick(s); };
    else item->OnClick = [this](TObject* s) { M_TemplateClick(s); };
    PopupMenuDateTimeFormat->GetItems()->Insert(index++, item);
    if (i + 1 == FormatParts.size()) {
      auto* line = new TMenuItem(PopupMenuDateTimeFormat);
      line->SetCaption(L"-");
      PopupMenuDateTimeFormat->GetItems()->Insert(index++, line);
    }
  }
  auto* line = new TMenuItem(PopupMenuDateTimeFormat);
  line->SetCaption(L"-");
  PopupMenuDateTimeFormat->GetItems()->Insert(index, line);
}

void TFrameOther::PopupMenuDateTimeFormatPopup(TObject*) {
  if (PopupMenuDateTimeFormat->GetItems()->Count() <= 1) makeFormatItems();
  const TDateTime now = Now();
  TMenuItem* items = PopupMenuDateTimeFormat->GetItems();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (item == M_AboutFormat || item->GetCaption() == L"-") continue;
    const auto n = static_cast<std::size_t>(item->Tag());
    const std::wstring format = n < FormatParts.size() ? FormatParts[n] : FormatTemplates[n - FormatParts.size()];
    item->SetCaption(format + std::wstring(L" - ") + FormatDateTime(format, now));
  }
}

void TFrameOther::M_FormatPartClick(TObject* Sender) {
  const auto n = static_cast<std::size_t>(static_cast<TMenuItem*>(Sender)->Tag());
  if (n < FormatParts.size()) FlatEdit1->SetSelText(FormatParts[n]);
}

void TFrameOther::M_TemplateClick(TObject* Sender) {
  const auto n = static_cast<std::size_t>(static_cast<TMenuItem*>(Sender)->Tag());
  if (n >= FormatParts.size() && n < FormatParts.size() + FormatTemplates.size())
    FlatEdit1->SetText(FormatTemplates[n - FormatParts.size()]);
}

void TFrameOther::M_AboutFormatClick(TObject*) {
  MessageDlg(texts_ && !texts_->IsRusLang() ? AboutFormatEnglish : AboutFormatRussian, mtInformation, {mbOK});
}

void TFrameOther::FlatCheckBox1Click(TObject*) {
  const bool toFiles = FlatCheckBox1->GetChecked();
  VyButtonEdit1->SetEnabled(toFiles);
  FlatComboBox1->SetEnabled(toFiles);
  if (filling_ || !FlatRadioButton8->GetChecked()) return;
  writeParam("dirsave", toFiles ? StringToAnsi(VyButtonEdit1->GetText()) : std::string(ParamAbsent));
  writeParam("extsave", toFiles ? StringToAnsi(FlatComboBox1->GetText()) : std::string(ParamAbsent));
}

void TFrameOther::VyButtonEdit1ButtonClick(TObject*) {
  if (!browsfolder->Execute()) return;
  const std::wstring path = browsfolder->GetSelectedPathName();
  if (!path.empty()) VyButtonEdit1->SetText(path);
}

void TFrameOther::VyButtonEdit1Change(TObject*) {
  if (filling_ || !FlatRadioButton8->GetChecked() || !FlatCheckBox1->GetChecked()) return;
  writeParam("dirsave", StringToAnsi(VyButtonEdit1->GetText()));
}

void TFrameOther::FlatComboBox1Change(TObject*) {
  if (filling_ || !FlatRadioButton8->GetChecked() || !FlatCheckBox1->GetChecked()) return;
  writeParam("extsave", StringToAnsi(FlatComboBox1->GetText()));
}

void TFrameOther::cb_include_cursorClick(TObject*) {
  if (filling_ || !FlatRadioButton8->GetChecked()) return;
  writeParam("includecursor", cb_include_cursor->GetChecked() ? "1" : "0");
}
