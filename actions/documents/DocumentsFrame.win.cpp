#include "actions/documents/DocumentsFrame.h"

#include "actions/documents/DocumentsCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

constexpr int DocumentsBase = 110;
constexpr int PasteCode = DocumentsBase + static_cast<int>(TDocumentCode::Paste);

}  // namespace

void TFrameDoc::Publish(TPublisher<TFrameDoc>& p) {
  p.Field(L"FlatRadioButton1", &TFrameDoc::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameDoc::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameDoc::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameDoc::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameDoc::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameDoc::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameDoc::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameDoc::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TFrameDoc::FlatRadioButton9);
  p.Field(L"FlatRadioButton10", &TFrameDoc::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TFrameDoc::FlatRadioButton11);
  p.Field(L"FlatMemo1", &TFrameDoc::FlatMemo1);
  p.Field(L"Label1", &TFrameDoc::Label1);
  p.Handler(L"FlatRadioButton1Click", &TFrameDoc::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameDoc::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameDoc::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameDoc::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameDoc::FlatRadioButton5Click);
  p.Handler(L"FlatRadioButton6Click", &TFrameDoc::FlatRadioButton6Click);
  p.Handler(L"FlatRadioButton7Click", &TFrameDoc::FlatRadioButton7Click);
  p.Handler(L"FlatRadioButton8Click", &TFrameDoc::FlatRadioButton8Click);
  p.Handler(L"FlatRadioButton9Click", &TFrameDoc::FlatRadioButton9Click);
  p.Handler(L"FlatRadioButton10Click", &TFrameDoc::FlatRadioButton10Click);
  p.Handler(L"FlatRadioButton11Click", &TFrameDoc::FlatRadioButton11Click);
  p.Handler(L"FlatMemo1Change", &TFrameDoc::FlatMemo1Change);
}

Flat::TFlatRadioButton* TFrameDoc::radio(int subCode) const {
  // The paste button came first on the page as designed, the "reply to all" last.
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton10, FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4,  FlatRadioButton5, FlatRadioButton6, FlatRadioButton7,
                                            FlatRadioButton8,  FlatRadioButton9, FlatRadioButton11};
  return subCode >= 0 && subCode <= 10 ? radios[subCode] : nullptr;
}

void TFrameDoc::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().getkey();
  for (int sub = 0; sub <= 10; ++sub) radio(sub)->SetChecked(code == DocumentsBase + sub);
  FlatMemo1->SetText(code == PasteCode ? AnsiToString(ReadPasteText(Bindings().getkeydop())) : std::wstring());
  iface();
}

void TFrameDoc::iface() {
  const bool paste = FlatRadioButton10->GetChecked();
  FlatMemo1->SetVisible(paste);
  Label1->SetVisible(paste);
}

void TFrameDoc::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  if (subCode == static_cast<int>(TDocumentCode::Paste) && Bindings().getkey() != PasteCode) {
    // Another binding's parameters are no text to paste.
    Bindings().setkeydop("");
    const TOnExit refill([this, was = filling_] { filling_ = was; });
    filling_ = true;
    FlatMemo1->SetText(L"");
  }
  Bindings().setkey(static_cast<std::uint8_t>(DocumentsBase + subCode));
  iface();
}

void TFrameDoc::FlatRadioButton10Click(TObject*) { radioClick(0); }
void TFrameDoc::FlatRadioButton1Click(TObject*) { radioClick(1); }
void TFrameDoc::FlatRadioButton2Click(TObject*) { radioClick(2); }
void TFrameDoc::FlatRadioButton3Click(TObject*) { radioClick(3); }
void TFrameDoc::FlatRadioButton4Click(TObject*) { radioClick(4); }
void TFrameDoc::FlatRadioButton5Click(TObject*) { radioClick(5); }
void TFrameDoc::FlatRadioButton6Click(TObject*) { radioClick(6); }
void TFrameDoc::FlatRadioButton7Click(TObject*) { radioClick(7); }
void TFrameDoc::FlatRadioButton8Click(TObject*) { radioClick(8); }
void TFrameDoc::FlatRadioButton9Click(TObject*) { radioClick(9); }
void TFrameDoc::FlatRadioButton11Click(TObject*) { radioClick(10); }

void TFrameDoc::FlatMemo1Change(TObject*) {
  if (filling_ || Bindings().getkey() != PasteCode) return;
  Bindings().setkeydop(WritePasteText(StringToAnsi(FlatMemo1->GetText())));
}

TActionFrame* MakeDocumentsFrame(TComponent* owner) { return CreateFrame<TFrameDoc>(owner); }
