#include "core/plugins/PluginSelectForm.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "core/plugins/PluginDescription.h"
#include "core/utils/SafeFile.h"
#include "core/utils/ContrastColors.h"
#include "core/utils/DialogClose.h"
#include "vcl/System.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace {

constexpr int kBlankIconSize = 16;

std::wstring QueriedText(TPluginHost& host, const TPluginEntry& entry, const char* exportName) {
  // A plug-in left out as failed is never called again until the user asks for it.
  if (entry.failed) return L"-";
  const auto text = host.QueryText(entry.path, exportName);
  return text ? AnsiToString(*text) : L"-";
}

std::unique_ptr<TPngImage> LoadIcon(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto picture = std::make_unique<TPngImage>();
  try {
    // The PNG reader draws the bytes as they are, gamma chunk or not.
    picture->LoadFromFile(file.wstring());
  } catch (...) {
    TraceCurrentException(L"plug-in chooser: picture " + file.wstring());
    return nullptr;
  }
  return picture;
}

}  // namespace

void TPluginSelectForm::Publish(TPublisher<TPluginSelectForm>& p) {
  p.Field(L"PluginsList", &TPluginSelectForm::PluginsList);
  p.Field(L"plugininfo", &TPluginSelectForm::plugininfo);
  p.Field(L"btnOK", &TPluginSelectForm::btnOK);
  p.Field(L"Images", &TPluginSelectForm::Images);
  p.Handler(L"FormCreate", &TPluginSelectForm::FormCreate);
  p.Handler(L"FormShow", &TPluginSelectForm::FormShow);
  p.Handler(L"FormClose", &TPluginSelectForm::FormClose);
  p.Message(WM_SYSCOMMAND, &TPluginSelectForm::WMSysCommand);
  p.Message(WM_CLOSE, &TPluginSelectForm::WMClose);
  p.Handler(L"PluginsListClick", &TPluginSelectForm::PluginsListClick);
  p.Handler(L"PluginsListClickCheck", &TPluginSelectForm::PluginsListClickCheck);
  p.Handler(L"PluginsListDrawItem", &TPluginSelectForm::PluginsListDrawItem);
  p.Handler(L"PluginsListMeasureItem", &TPluginSelectForm::PluginsListMeasureItem);
  p.Handler(L"btnOKClick", &TPluginSelectForm::btnOKClick);
}

void TPluginSelectForm::Prepare(TPluginHost& host, bool russianInterface, bool russianLanguage,
                                std::function<void()> ticked) {
  host_ = &host;
  russianInterface_ = russianInterface;
  russianLanguage_ = russianLanguage;
  ticked_ = std::move(ticked);
}

void TPluginSelectForm::FormCreate(TObject*) {
  // A light tint of the highlight that still stands out from the window colour.
  selectionColor_ = Blend(clHighlight, clWindow, 30);
  EnsureContrast(selectionColor_, Blend(clWindow, clBtnFace, 165), 50);
  const TScreenDpi dpi = DpiOverride ? *DpiOverride : ReadScreenDPI();
  SetWidth(dpi.ScaleX(GetWidth()));
  SetHeight(dpi.ScaleY(GetHeight()));
}

void TPluginSelectForm::FormShow(TObject*) {
  SetCaption(russianInterface_ ? L"Выберите плагины" : L"Select plugins");
  LoadPluginsList();
  DrawPluginList();
  if (PluginsList->GetItems()->Count() > 0) PluginsList->SetItemIndex(0);
  showDescription(PluginsList->GetItemIndex());
  if (PluginsList->CanFocus()) PluginsList->SetFocus();
}

void TPluginSelectForm::LoadPluginsList() {
  rows_.clear();
  if (!host_) return;
  const TPluginTable& table = host_->table();
  for (std::size_t i = 0; i < table.count; ++i) {
    const TPluginEntry& entry = table.entries[i];
    TPluginRow row;
    row.TableIndex = i;
    row.Path = entry.path;
    row.FileBase = PluginFileBase(entry.path.filename().wstring());
    row.Name = AnsiToString(entry.name.view());
    row.Author = QueriedText(*host_, entry, "GetAuthor");
    row.Version = QueriedText(*host_, entry, "GetVer");
    rows_.push_back(std::move(row));
  }
}

void TPluginSelectForm::DrawPluginList() {
  // Shown again, the window lists the plug-ins anew, not twice.
  PluginsList->Clear();
  Images->GetItems()->Clear();
  iconColumnWidth_ = kBlankIconSize;
  // Rows are measured as they are added, when the list's canvas has no device context yet.
  if (HDC dc = GetDC(PluginsList->GetHandle())) {
    HGDIOBJ old = SelectObject(dc, PluginsList->GetFont()->GetHandle());
    SIZE size{};
    if (GetTextExtentPoint32W(dc, L"0", 1, &size)) textHeight_ = size.cy;
    SelectObject(dc, old);
    ReleaseDC(PluginsList->GetHandle(), dc);
  }
  const std::filesystem::path folder = host_ ? host_->pluginFolder() : std::filesystem::path();
  for (const TPluginRow& row : rows_) {
    std::unique_ptr<TPngImage> icon = LoadIcon(folder / (row.FileBase + L".png"));
    if (!icon) icon = LoadIcon(folder / L"NoIco.png");
    if (!icon) {
      // Without either picture the plug-in still gets its row, and a tick on it
      // still reaches its own entry.
      icon = std::make_unique<TPngImage>();
      icon->CreateBlank(PngColorType::RGBAlpha, kBlankIconSize, kBlankIconSize);
    }
    Flat::TPngImageCollectionItem* item = Images->GetItems()->Add();
    item->SetPngImage(icon.get());
    item->SetName(row.Name);
    item->SetBackground(clWindow);
    iconColumnWidth_ = std::max(iconColumnWidth_, icon->GetWidth());
    const int line = PluginsList->GetItems()->AddObject(row.Name, item);
    PluginsList->SetChecked(line, host_ && host_->table().entries[row.TableIndex].enabled == 1);
    // The window's own record of each line names its table entry.
    SendMessageW(PluginsList->GetHandle(), LB_SETITEMDATA, static_cast<WPARAM>(line),
                 static_cast<LPARAM>(row.TableIndex));
  }
}

void TPluginSelectForm::showDescription(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    plugininfo->SetText(L"");
    return;
  }
  const TPluginRow& r = rows_[static_cast<std::size_t>(row)];
  const std::filesystem::path file = (host_ ? host_->pluginFolder() : std::filesystem::path()) /
                                     (r.FileBase + L"_info.txt");
  std::wstring text;
  if (const auto bytes = ReadWholeFile(file)) {
    text = PluginDescriptionText(ParsePluginInfoFile(*bytes), russianLanguage_);
  } else if (host_ && !host_->table().entries[r.TableIndex].failed) {
    if (const auto info = host_->QueryText(r.Path, "GetInfo")) text = AnsiToString(*info);
  }
  plugininfo->SetText(text);
}

void TPluginSelectForm::PluginsListClick(TObject*) { showDescription(PluginsList->GetItemIndex()); }

void TPluginSelectForm::PluginsListClickCheck(TObject*) {
  if (!host_) return;
  // The tick came on the selected line or on any other: every line is compared
  // with its entry, and each that differs is switched.
  for (int line = 0; line < PluginsList->GetItems()->Count() && line < static_cast<int>(rows_.size()); ++line) {
    const std::size_t index = rows_[static_cast<std::size_t>(line)].TableIndex;
    const bool wanted = PluginsList->GetChecked(line);
    if ((host_->table().entries[index].enabled == 1) == wanted) continue;
    host_->SetEnabled(index, wanted);
    // A plug-in that would not start stays unticked.
    PluginsList->SetChecked(line, host_->table().entries[index].enabled == 1);
  }
  if (ticked_) ticked_();
}

void TPluginSelectForm::PluginsListMeasureItem(TObject*, int Index, int& Height) {
  int iconHeight = kBlankIconSize;
  if (auto* item = Images->GetItems()->GetItem(Index)) iconHeight = item->GetPngImage()->GetHeight();
  Height = std::max(iconHeight + 4, textHeight_ + 4);
}

void TPluginSelectForm::PluginsListDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* canvas = PluginsList->GetCanvas();
  const bool focused = PluginsList->Focused();
  TColor background = clWindow;
  if (State.Contains(odSelected)) background = focused ? selectionColor_ : Blend(selectionColor_, clWindow, 50);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  canvas->FillRect(Rect);
  if (State.Contains(odFocused)) {
    canvas->GetBrush()->SetColor(focused ? clHighlight : Blend(clHighlight, clWindow, 50));
    canvas->FrameRect(Rect);
  }
  const int middle = (Rect.Top + Rect.Bottom) / 2;
  if (auto* item = Images->GetItems()->GetItem(Index)) {
    TPngImage* icon = item->GetPngImage();
    const int x = Rect.Left + 2 + (iconColumnWidth_ - icon->GetWidth()) / 2;
    canvas->Draw(x, middle - icon->GetHeight() / 2, icon);
  }
  if (Index < 0 || Index >= static_cast<int>(rows_.size())) return;
  const TPluginRow& row = rows_[static_cast<std::size_t>(Index)];

  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->SetColor(clBlack);
  constexpr UINT kLine = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER;
  const TFontStyles plain = canvas->GetFont()->GetStyle();
  TFontStyles bold = plain;
  canvas->GetFont()->SetStyle(bold << fsBold);
  const int nameLeft = Rect.Left + iconColumnWidth_ + 8;
  const int nameWidth = std::min(canvas->TextWidth(row.Name), std::max(0, (Rect.Right - nameLeft) * 2 / 3));
  TRect name{nameLeft, Rect.Top, nameLeft + nameWidth, Rect.Bottom};
  canvas->DrawText(row.Name, name, kLine);
  canvas->GetFont()->SetStyle(plain);
  canvas->GetFont()->SetColor(clGrayText);
  TRect author{name.Right + 8, Rect.Top, Rect.Right - 2, Rect.Bottom};
  canvas->DrawText(row.Author, author, kLine);
}

void TPluginSelectForm::FormClose(TObject*, TCloseAction&) { SetModalResult(mrOk); }

void TPluginSelectForm::WMSysCommand(TMessage& m) {
  if (!CloseBoxClosed(*this, m)) QORN_INHERITED(m);
}

void TPluginSelectForm::WMClose(TMessage& m) {
  if (!ClosePassedToProgram(*this)) QORN_INHERITED(m);
}

void TPluginSelectForm::btnOKClick(TObject*) { SetModalResult(mrOk); }

bool ChooseFirstRunPlugins(TPluginHost& host, bool russianInterface, bool russianLanguage,
                           std::function<void()> ticked) {
  if (host.table().count == 0) return false;
  std::unique_ptr<TPluginSelectForm> chooser(CreateForm<TPluginSelectForm>(nullptr));
  chooser->Prepare(host, russianInterface, russianLanguage, std::move(ticked));
  chooser->ShowModal();
  return true;
}
