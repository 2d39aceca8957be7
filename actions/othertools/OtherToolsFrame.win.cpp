#include "actions/othertools/OtherToolsFrame.h"

#include <array>

#include "actions/othertools/OtherToolsCommand.h"
#include "model/ActionParams.h"
#include "model/Texts.h"
#include "vcl/DateUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

constexpr int OtherToolsBase = 100;
constexpr int FieldPasteCode = OtherToolsBase + static_cast<int>(TOtherToolsCode::FieldPaste);
constexpr int ScreenshotCode = OtherToolsBase + static_cast<int>(TOtherToolsCode::Screenshot);
bool IsOtherToolsCode(int code) { return code > OtherToolsBase && code <= OtherToolsBase + 9; }

// The parts of a format (inserted at the caret) and whole formats (replacing the text).
constexpr std::array<const wchar_t*, 16> FormatParts = {L"d",  L"dd",   L"ddd", L"dddd", L"m", L"mm", L"mmm", L"mmmm",
                                                        L"yy", L"yyyy", L"h",   L"hh",   L"n", L"nn", L"s",   L"ss"};
constexpr std::array<const wchar_t*, 6> FormatTemplates = {
    L"ddddd dddd tt", L"dd.mm.yyyy hh:nn:ss", L"dd mmmm yyyy", L"hh:nn:ss", L"hh:nn", L"dd\\mm\\yyyy"};

const wchar_t AboutFormatRussian[] =
    L"Для записи формата используйте:\r\r"
    L"d\\dd\\ddd\\dddd - для записи дня\r"
    L"m\\mm\\mmm\\mmmm - для записи месяца\r"
    L"yy\\yyyy - для записи года\r"
    L"h\\hh - для записи часа\r"
    L"n\\nn - для записи минут\r"
    L"s\\ss - для записи секунд\r"
    L"ddddd\\tt - дата/время, как их пишет Windows\r"
    L"и любые символы для разделения (.\\:\\-)";
const wchar_t AboutFormatEnglish[] =
    L"To write, use the format:\r\r"
    L"d\\dd\\ddd\\dddd - for days\r"
    L"m\\mm\\mmm\\mmmm - for month\r"
    L"yy\\yyyy - for year\r"
    L"h\\hh - for hours\r"
    L"n\\nn - for minutes\r"
    L"s\\ss - for seconds\r"
    L"ddddd\\tt - the date/time as Windows writes them\r"
    L"and any characters to separate (.\\:\\-)";

}  // namespace

void TOtherToolsFrame::Publish(TPublisher<TOtherToolsFrame>& p) {
  p.Field(L"FlatRadioButton1", &TOtherToolsFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TOtherToolsFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TOtherToolsFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TOtherToolsFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TOtherToolsFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TOtherToolsFrame::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TOtherToolsFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TOtherToolsFrame::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TOtherToolsFrame::FlatRadioButton9);
  p.Field(L"FlatRadioButton10", &TOtherToolsFrame::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TOtherToolsFrame::FlatRadioButton11);
  p.Field(L"Label1", &TOtherToolsFrame::Label1);
  p.Field(L"PreviewLabel", &TOtherToolsFrame::PreviewLabel);
  p.Field(L"FlatEdit1", &TOtherToolsFrame::FlatEdit1);
  p.Field(L"FlatCheckBox1", &TOtherToolsFrame::FlatCheckBox1);
  p.Field(L"VyButtonEdit1", &TOtherToolsFrame::VyButtonEdit1);
  p.Field(L"FlatComboBox1", &TOtherToolsFrame::FlatComboBox1);
  p.Field(L"cb_include_cursor", &TOtherToolsFrame::cb_include_cursor);
  p.Field(L"PopupMenuDateTimeFormat", &TOtherToolsFrame::PopupMenuDateTimeFormat);
  p.Field(L"M_AboutFormat", &TOtherToolsFrame::M_AboutFormat);
  p.Field(L"browsfolder", &TOtherToolsFrame::browsfolder);
  p.Handler(L"FlatEdit1Change", &TOtherToolsFrame::FlatEdit1Change);
  p.Handler(L"FlatEdit1ButtonClick", &TOtherToolsFrame::FlatEdit1ButtonClick);
  p.Handler(L"PopupMenuDateTimeFormatPopup", &TOtherToolsFrame::PopupMenuDateTimeFormatPopup);
  p.Handler(L"M_AboutFormatClick", &TOtherToolsFrame::M_AboutFormatClick);
  p.Handler(L"FlatCheckBox1Click", &TOtherToolsFrame::FlatCheckBox1Click);
  p.Handler(L"VyButtonEdit1ButtonClick", &TOtherToolsFrame::VyButtonEdit1ButtonClick);
  p.Handler(L"VyButtonEdit1Change", &TOtherToolsFrame::VyButtonEdit1Change);
  p.Handler(L"FlatComboBox1Change", &TOtherToolsFrame::FlatComboBox1Change);
  p.Handler(L"cb_include_cursorClick", &TOtherToolsFrame::cb_include_cursorClick);
}

Flat::TFlatRadioButton* TOtherToolsFrame::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4, FlatRadioButton5, FlatRadioButton6,
                                            FlatRadioButton7, FlatRadioButton8, FlatRadioButton9};
  return subCode >= 1 && subCode <= 9 ? radios[subCode - 1] : nullptr;
}

void TOtherToolsFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().ActionCode();
  const std::string params = IsOtherToolsCode(code) ? Bindings().Params() : std::string();
  for (int sub = 1; sub <= 9; ++sub) radio(sub)->SetChecked(code == OtherToolsBase + sub);
  const TOtherToolsParams p = ReadOtherToolsParams(params);
  FlatRadioButton10->SetChecked(code == FieldPasteCode && p.Paste == TFieldPaste::KeyGroups);
  FlatRadioButton11->SetChecked(code == FieldPasteCode && p.Paste == TFieldPaste::DateTime);
  const bool ownFormat = (code == 102 || code == FieldPasteCode) && p.TimeFormat != ParamAbsent;
  FlatEdit1->SetText(AnsiToString(ownFormat ? p.TimeFormat : std::string(DefaultTimeFormat)));
  loadScreenshot(code == ScreenshotCode ? params : std::string());
  checkscontrol();
}

void TOtherToolsFrame::loadScreenshot(const std::string& params) {
  const TOtherToolsParams p = ReadOtherToolsParams(params);
  FlatCheckBox1->SetChecked(!p.Folder.empty());
  VyButtonEdit1->SetText(AnsiToString(p.Folder));
  FlatComboBox1->SetItemIndex(p.Extension == "jpg" ? 1 : 0);
  cb_include_cursor->SetChecked(p.IncludeCursor);
}

bool TOtherToolsFrame::formatShown() const {
  return FlatRadioButton2->GetChecked() || (FlatRadioButton3->GetChecked() && FlatRadioButton11->GetChecked());
}

void TOtherToolsFrame::checkscontrol() {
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

void TOtherToolsFrame::showPreview() { PreviewLabel->SetCaption(FormatDateTime(FlatEdit1->GetText(), Now())); }

void TOtherToolsFrame::writeParam(const char* name, const std::string& value) {
  if (const auto next = SetParamOnAct(Bindings().Params(), name, value)) Bindings().SetParams(*next);
}

void TOtherToolsFrame::writeFormat() { writeParam("formattime", StringToAnsi(FlatEdit1->GetText())); }

void TOtherToolsFrame::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  const int before = Bindings().ActionCode();
  Bindings().SetActionCode(static_cast<std::uint8_t>(OtherToolsBase + subCode));
  // Another type's parameters mean nothing here.
  if (!IsOtherToolsCode(before)) Bindings().SetParams("");
  switch (static_cast<TOtherToolsCode>(subCode)) {
    case TOtherToolsCode::DateTime:
      // The format shown is the one the key uses: without it the display would read "-nil-".
      writeFormat();
      break;
    case TOtherToolsCode::Screenshot: {
      const TOnExit refill([this, was = filling_] { filling_ = was; });
      filling_ = true;
      loadScreenshot(Bindings().Params());
      break;
    }
    default: break;
  }
  checkscontrol();
}

void TOtherToolsFrame::ActionCodeClicked(Flat::TFlatRadioButton&, std::uint8_t code) {
  radioClick(code - OtherToolsBase);
}

void TOtherToolsFrame::ParamOptionClicked(Flat::TFlatRadioButton& button, int value) {
  if (filling_ || !button.GetChecked() || !FlatRadioButton3->GetChecked()) return;
  if (value == 1) {  // the licence key
    writeParam("specpaste", "1cdkey");
  } else {  // the time
    writeParam("specpaste", "2time");
    writeFormat();
  }
  checkscontrol();
}

void TOtherToolsFrame::FlatEdit1Change(TObject*) {
  if (FlatEdit1->GetVisible()) showPreview();
  if (filling_ || !formatShown()) return;
  writeFormat();
}

void TOtherToolsFrame::FlatEdit1ButtonClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  PopupMenuDateTimeFormat->Popup(at.x, at.y);
}

void TOtherToolsFrame::makeFormatItems() {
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

void TOtherToolsFrame::PopupMenuDateTimeFormatPopup(TObject*) {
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

void TOtherToolsFrame::M_FormatPartClick(TObject* Sender) {
  const auto n = static_cast<std::size_t>(static_cast<TMenuItem*>(Sender)->Tag());
  if (n < FormatParts.size()) FlatEdit1->SetSelText(FormatParts[n]);
}

void TOtherToolsFrame::M_TemplateClick(TObject* Sender) {
  const auto n = static_cast<std::size_t>(static_cast<TMenuItem*>(Sender)->Tag());
  if (n >= FormatParts.size() && n < FormatParts.size() + FormatTemplates.size())
    FlatEdit1->SetText(FormatTemplates[n - FormatParts.size()]);
}

void TOtherToolsFrame::M_AboutFormatClick(TObject*) {
  MessageDlg(texts_ && !texts_->IsRusLang() ? AboutFormatEnglish : AboutFormatRussian, mtInformation, {mbOK});
}

void TOtherToolsFrame::FlatCheckBox1Click(TObject*) {
  const bool toFiles = FlatCheckBox1->GetChecked();
  VyButtonEdit1->SetEnabled(toFiles);
  FlatComboBox1->SetEnabled(toFiles);
  if (filling_ || !FlatRadioButton8->GetChecked()) return;
  writeParam("dirsave", toFiles ? StringToAnsi(VyButtonEdit1->GetText()) : std::string(ParamAbsent));
  writeParam("extsave", toFiles ? StringToAnsi(FlatComboBox1->GetText()) : std::string(ParamAbsent));
}

void TOtherToolsFrame::VyButtonEdit1ButtonClick(TObject*) {
  if (!browsfolder->Execute()) return;
  const std::wstring path = browsfolder->GetSelectedPathName();
  if (!path.empty()) VyButtonEdit1->SetText(path);
}

void TOtherToolsFrame::VyButtonEdit1Change(TObject*) {
  if (filling_ || !FlatRadioButton8->GetChecked() || !FlatCheckBox1->GetChecked()) return;
  writeParam("dirsave", StringToAnsi(VyButtonEdit1->GetText()));
}

void TOtherToolsFrame::FlatComboBox1Change(TObject*) {
  if (filling_ || !FlatRadioButton8->GetChecked() || !FlatCheckBox1->GetChecked()) return;
  writeParam("extsave", StringToAnsi(FlatComboBox1->GetText()));
}

void TOtherToolsFrame::cb_include_cursorClick(TObject*) {
  if (filling_ || !FlatRadioButton8->GetChecked()) return;
  writeParam("includecursor", cb_include_cursor->GetChecked() ? "1" : "0");
}

}  // namespace Actions
