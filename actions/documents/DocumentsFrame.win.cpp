#include "actions/documents/DocumentsFrame.h"

#include "actions/documents/DocumentsCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

constexpr int DocumentsBase = 110;
constexpr int PasteCode = DocumentsBase + static_cast<int>(TDocumentCode::Paste);

}  // namespace

void TDocumentsFrame::Publish(TPublisher<TDocumentsFrame>& p) {
  p.Field(L"FlatRadioButton1", &TDocumentsFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TDocumentsFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TDocumentsFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TDocumentsFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TDocumentsFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TDocumentsFrame::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TDocumentsFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TDocumentsFrame::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TDocumentsFrame::FlatRadioButton9);
  p.Field(L"FlatRadioButton10", &TDocumentsFrame::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TDocumentsFrame::FlatRadioButton11);
  p.Field(L"FlatMemo1", &TDocumentsFrame::FlatMemo1);
  p.Field(L"Label1", &TDocumentsFrame::Label1);
  p.Handler(L"FlatMemo1Change", &TDocumentsFrame::FlatMemo1Change);
}

Flat::TFlatRadioButton* TDocumentsFrame::radio(int subCode) const {
  // The paste button came first on the page as designed, the "reply to all" last.
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton10, FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4,  FlatRadioButton5, FlatRadioButton6, FlatRadioButton7,
                                            FlatRadioButton8,  FlatRadioButton9, FlatRadioButton11};
  return subCode >= 0 && subCode <= 10 ? radios[subCode] : nullptr;
}

void TDocumentsFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().ActionCode();
  for (int sub = 0; sub <= 10; ++sub) radio(sub)->SetChecked(code == DocumentsBase + sub);
  FlatMemo1->SetText(code == PasteCode ? AnsiToString(ReadPasteText(Bindings().Params())) : std::wstring());
  iface();
}

void TDocumentsFrame::iface() {
  const bool paste = FlatRadioButton10->GetChecked();
  FlatMemo1->SetVisible(paste);
  Label1->SetVisible(paste);
}

void TDocumentsFrame::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  if (subCode == static_cast<int>(TDocumentCode::Paste) && Bindings().ActionCode() != PasteCode) {
    // Another binding's parameters are no text to paste.
    Bindings().SetParams("");
    const TOnExit refill([this, was = filling_] { filling_ = was; });
    filling_ = true;
    FlatMemo1->SetText(L"");
  }
  Bindings().SetActionCode(static_cast<std::uint8_t>(DocumentsBase + subCode));
  iface();
}

void TDocumentsFrame::ActionCodeClicked(Flat::TFlatRadioButton&, std::uint8_t code) {
  radioClick(code - DocumentsBase);
}

void TDocumentsFrame::FlatMemo1Change(TObject*) {
  if (filling_ || Bindings().ActionCode() != PasteCode) return;
  Bindings().SetParams(WritePasteText(StringToAnsi(FlatMemo1->GetText())));
}

TActionFrame* MakeDocumentsFrame(TComponent* owner) { return CreateFrame<TDocumentsFrame>(owner); }

}  // namespace Actions
