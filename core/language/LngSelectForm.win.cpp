#include "core/language/LngSelectForm.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>

#include "core/utils/ContrastColors.h"
#include "core/utils/DialogClose.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

void TLngSelectForm::Publish(TPublisher<TLngSelectForm>& p) {
  p.Field(L"LbxImages", &TLngSelectForm::LbxImages);
  p.Field(L"btnOK", &TLngSelectForm::btnOK);
  p.Field(L"Images", &TLngSelectForm::Images);
  p.Handler(L"FormCreate", &TLngSelectForm::FormCreate);
  p.Handler(L"FormShow", &TLngSelectForm::FormShow);
  p.Handler(L"FormClose", &TLngSelectForm::FormClose);
  p.Message(WM_SYSCOMMAND, &TLngSelectForm::WMSysCommand);
  p.Message(WM_CLOSE, &TLngSelectForm::WMClose);
  p.Handler(L"FormResize", &TLngSelectForm::FormResize);
  p.Handler(L"LbxImagesDrawItem", &TLngSelectForm::LbxImagesDrawItem);
  p.Handler(L"LbxImagesMeasureItem", &TLngSelectForm::LbxImagesMeasureItem);
  p.Handler(L"LbxImagesEnter", &TLngSelectForm::LbxImagesEnter);
  p.Handler(L"LbxImagesExit", &TLngSelectForm::LbxImagesExit);
  p.Handler(L"btnOKClick", &TLngSelectForm::btnOKClick);
}

void TLngSelectForm::Prepare(std::vector<TLanguageCandidate> languages, std::int32_t uiLanguageId,
                             bool russianInterface) {
  languages_ = std::move(languages);
  uiLanguageId_ = uiLanguageId;
  russianInterface_ = russianInterface;
}

std::optional<std::size_t> TLngSelectForm::LanguageOfRow(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return rowLanguage_[static_cast<std::size_t>(row)];
}

void TLngSelectForm::FormCreate(TObject*) {
  // A light tint of the highlight that still stands out from the window colour.
  selectionColor_ = Blend(clHighlight, clWindow, 30);
  EnsureContrast(selectionColor_, Blend(clWindow, clBtnFace, 165), 50);
  focusColor_ = clHighlight;
  const TScreenDpi dpi = DpiOverride ? *DpiOverride : ReadScreenDPI();
  SetWidth(dpi.ScaleX(GetWidth()));
  SetHeight(dpi.ScaleY(GetHeight()));
}

void TLngSelectForm::FormShow(TObject*) {
  SetCaption(russianInterface_ ? L"Выберите язык" : L"Select Language");
  if (LbxImages->CanFocus()) LbxImages->SetFocus();
  DrawLngList();
  LbxImages->Invalidate();
}

void TLngSelectForm::DrawLngList() {
  // Shown again, the window lists the languages anew, not twice.
  LbxImages->Clear();
  Images->GetItems()->Clear();
  rowLanguage_.clear();
  flagColumnWidth_ = 0;

  // Rows are measured as they are added, when the list's canvas has no device context yet.
  if (HDC dc = GetDC(LbxImages->GetHandle())) {
    HGDIOBJ old = SelectObject(dc, LbxImages->GetFont()->GetHandle());
    SIZE size{};
    if (GetTextExtentPoint32W(dc, L"0", 1, &size)) textHeight_ = size.cy;
    SelectObject(dc, old);
    ReleaseDC(LbxImages->GetHandle(), dc);
  }
  OrderForChooser(languages_, uiLanguageId_, russianInterface_);
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    const TLanguageCandidate& language = languages_[i];
    const std::filesystem::path flag = language.Path.parent_path() / (language.Name + L".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(flag, ec)) continue;
    // The PNG reader draws the bytes as they are, gamma chunk or not.
    auto picture = std::make_unique<TPngImage>();
    try {
      picture->LoadFromFile(flag.wstring());
    } catch (...) {
      TraceCurrentException(L"language chooser: flag " + flag.wstring());
      continue;
    }
    Flat::TPngImageCollectionItem* item = Images->GetItems()->Add();
    item->SetPngImage(picture.get());
    item->SetName(language.Language);
    item->SetBackground(clWindow);
    flagColumnWidth_ = std::max(flagColumnWidth_, picture->GetWidth());
    LbxImages->GetItems()->AddObject(language.Language, item);
    rowLanguage_.push_back(i);
  }
  // The window's own record of each row says which language it is, as the rows say it here.
  for (int row = 0; row < RowCount(); ++row)
    SendMessageW(LbxImages->GetHandle(), LB_SETITEMDATA, static_cast<WPARAM>(row),
                 static_cast<LPARAM>(rowLanguage_[static_cast<std::size_t>(row)]));
  if (RowCount() > 0) LbxImages->SetItemIndex(0);
  if (LbxImages->CanFocus()) LbxImages->SetFocus();
}

void TLngSelectForm::LbxImagesMeasureItem(TObject*, int Index, int& Height) {
  int flagHeight = 0;
  if (auto* item = Images->GetItems()->GetItem(Index)) flagHeight = item->GetPngImage()->GetHeight();
  const int textHeight = textHeight_;
  // Room for the translator and version lines one above the other.
  Height = std::max({flagHeight + 4, textHeight + 4, 2 * textHeight + 4});
}

void TLngSelectForm::LbxImagesDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* canvas = LbxImages->GetCanvas();
  const bool listFocused = LbxImages->Focused();
  TColor background = clWindow;
  if (State.Contains(odSelected)) background = listFocused ? selectionColor_ : Blend(selectionColor_, clWindow, 50);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  canvas->FillRect(Rect);
  if (State.Contains(odFocused)) {
    canvas->GetBrush()->SetColor(listFocused ? focusColor_ : Blend(focusColor_, clWindow, 50));
    // The list draws the dotted focus rectangle over it when it has the focus.
    canvas->FrameRect(Rect);
  }

  const int middle = (Rect.Top + Rect.Bottom) / 2;
  if (auto* item = Images->GetItems()->GetItem(Index)) {
    TPngImage* flag = item->GetPngImage();
    const int x = Rect.Left + 2 + (flagColumnWidth_ - flag->GetWidth()) / 2;
    canvas->Draw(x, middle - flag->GetHeight() / 2, flag);
  }
  const auto language = LanguageOfRow(Index);
  if (!language) return;
  const TLanguageCandidate& info = languages_[*language];

  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->SetColor(clBlack);
  constexpr UINT kLine = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  const int half = LbxImages->GetClientWidth() / 2;
  const TFontStyles plain = canvas->GetFont()->GetStyle();
  // The name ends where the translator and version lines begin, so long names do not run under them.
  TFontStyles bold = plain;
  canvas->GetFont()->SetStyle(bold << fsBold);
  const int nameLeft = Rect.Left + flagColumnWidth_ + 8 + canvas->TextWidth(std::to_wstring(RowCount() - 1));
  TRect name{nameLeft, Rect.Top, std::max(nameLeft, half - 4), Rect.Bottom};
  canvas->DrawText(info.Language, name, kLine | DT_VCENTER);
  canvas->GetFont()->SetStyle(plain);
  const int lineHeight = canvas->TextHeight(L"0");
  TRect translated{half, middle - lineHeight, Rect.Right - 2, middle};
  canvas->DrawText(info.LngTranslated, translated, kLine | DT_BOTTOM);
  TRect version{half, middle, Rect.Right - 2, middle + lineHeight};
  canvas->DrawText(info.LngVersion, version, kLine | DT_TOP);
}

void TLngSelectForm::FormClose(TObject*, TCloseAction&) {
  // The close box answers the selected language too; with nothing selected, the first.
  SetModalResult(std::max(SelectedResult(), 1));
}

void TLngSelectForm::WMSysCommand(TMessage& m) {
  if (!CloseBoxClosed(*this, m)) QORN_INHERITED(m);
}

void TLngSelectForm::WMClose(TMessage& m) {
  if (!ClosePassedToProgram(*this)) QORN_INHERITED(m);
}

void TLngSelectForm::btnOKClick(TObject*) { SetModalResult(std::max(SelectedResult(), 1)); }

void TLngSelectForm::FormResize(TObject*) {
  if (LbxImages) LbxImages->Invalidate();
}
void TLngSelectForm::LbxImagesEnter(TObject*) { LbxImages->Invalidate(); }
void TLngSelectForm::LbxImagesExit(TObject*) { LbxImages->Invalidate(); }

std::wstring ChooseFirstRunLanguage(const std::filesystem::path& langFolder, std::int32_t uiLanguageId,
                                    bool russianInterface) {
  std::vector<TLanguageCandidate> languages = LanguageCandidates(langFolder);
  const std::wstring preselected = PickFirstRunLanguage(languages, uiLanguageId, russianInterface);
  std::unique_ptr<TLngSelectForm> chooser(CreateForm<TLngSelectForm>(nullptr));
  chooser->Prepare(std::move(languages), uiLanguageId, russianInterface);
  // The rows are made when the window shows; without a flag there would be none.
  bool anyFlag = false;
  for (const auto& language : chooser->Languages()) {
    std::error_code ec;
    anyFlag = anyFlag || std::filesystem::is_regular_file(language.Path.parent_path() / (language.Name + L".png"), ec);
  }
  if (!anyFlag) return preselected;
  const auto chosen = chooser->LanguageOfResult(chooser->ShowModal());
  return chosen ? chooser->Languages()[*chosen].Name : preselected;
}
