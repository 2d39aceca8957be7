#include "actions/DltForm.h"

#include "core/utils/myUtils.h"
#include "model/Texts.h"

namespace {

constexpr int kMargin = 104;  // the label's left and right margins together
constexpr int kNarrowest = 434;

}  // namespace

int TDltForm::TextWidthOf(const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Label1->GetFont()->GetHandle());
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

void TDltForm::Publish(TPublisher<TDltForm>& p) {
  p.Field(L"Label1", &TDltForm::Label1);
  p.Field(L"recycled", &TDltForm::recycled);
  p.Field(L"FlatSpeedButton6", &TDltForm::FlatSpeedButton6);
  p.Field(L"FlatSpeedButton1", &TDltForm::FlatSpeedButton1);
  p.Handler(L"FlatSpeedButton6Click", &TDltForm::FlatSpeedButton6Click);
  p.Handler(L"FlatSpeedButton1Click", &TDltForm::FlatSpeedButton1Click);
  p.Handler(L"FormKeyDown", &TDltForm::FormKeyDown);
  p.Handler(L"FormClose", &TDltForm::FormClose);
}

void TDltForm::Showing(const std::wstring& file, const std::wstring& question, const ITexts* texts) {
  file_ = file;
  if (texts) {
    // The program's own windows are translated above this floor; this one asks for its texts itself.
    recycled->SetCaption(texts->GetLngString(L"DltForm.recycled", recycled->GetCaption()));
    FlatSpeedButton6->SetCaption(texts->GetLngString(L"DltForm.FlatSpeedButton6", FlatSpeedButton6->GetCaption()));
    FlatSpeedButton1->SetCaption(texts->GetLngString(L"DltForm.FlatSpeedButton1", FlatSpeedButton1->GetCaption()));
  }
  // The question above the path: the label wraps at the line break, as wide as its longer line.
  const int lineWidth = std::max(TextWidthOf(question), TextWidthOf(file));
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int width = std::max(kNarrowest, lineWidth + kMargin);
  if (width > screenWidth) width = screenWidth;  // a path wider than the screen wraps within it
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetWidth(width - kMargin);
  Label1->SetCaption(question + L"\r\n" + file);
  Label1->SetAutoSize(true);
  SetWidth(width);
  const int extra = std::max(0, Label1->GetTop() + Label1->GetHeight() + 10 - recycled->GetTop());
  recycled->SetTop(recycled->GetTop() + extra);
  FlatSpeedButton6->SetTop(FlatSpeedButton6->GetTop() + extra);
  FlatSpeedButton1->SetTop(FlatSpeedButton1->GetTop() + extra);
  SetClientHeight(GetClientHeight() + extra);
  const int right = GetClientWidth() - 12;
  FlatSpeedButton1->SetLeft(right - FlatSpeedButton1->GetWidth());
  FlatSpeedButton6->SetLeft(FlatSpeedButton1->GetLeft() - 8 - FlatSpeedButton6->GetWidth());
  SetLeft(screenWidth / 2 - GetWidth() / 2);
  SetTop(GetSystemMetrics(SM_CYSCREEN) / 2 - GetHeight() / 2);
  Show();
  FlatSpeedButton6->SetFocus();
  ForceForegroundWindow(GetHandle());
}

void TDltForm::finish(bool ok) {
  if (done_) return;
  done_ = true;
  if (OnDone) OnDone(ok, file_, recycled->GetChecked());
  Close();
}

void TDltForm::FlatSpeedButton6Click(TObject*) { finish(true); }

void TDltForm::FlatSpeedButton1Click(TObject*) { finish(false); }

// Its keys while it has the keyboard, and only then: they come as this window's own key messages.
void TDltForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN) {
    Key = 0;
    finish(true);
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    finish(false);
  }
}

void TDltForm::FormClose(TObject*, TCloseAction& Action) {
  if (!done_) {
    done_ = true;
    if (OnDone) OnDone(false, file_, false);
  }
  Action = caFree;
}
