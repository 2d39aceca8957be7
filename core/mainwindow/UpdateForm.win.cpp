#include "core/mainwindow/UpdateForm.h"

#include <wininet.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/utils/Sha256.h"
#include "model/Settings.h"
#include "vcl/System.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace {

namespace fs = std::filesystem;

constexpr int AttemptsPerFile = 10;

// The digest of a file on disk, or "" when it cannot be read.
std::string FileSha256(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  TSha256 sha;
  std::vector<char> block(65536);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    sha.Add(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  return in.bad() ? std::string() : sha.HexDigest();
}

void DeleteQuietly(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

// What a previous run left (files of another version, a half-done download).
void EmptyFolder(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::error_code each;
    fs::remove_all(entry.path(), each);
    if (each) Trace(L"update: cannot remove " + entry.path().wstring());
  }
}

}  // namespace

std::string UpdateServiceAddressIn(const fs::path& programFolder) {
  std::ifstream in(programFolder / std::string(UpdateOverrideFileName), std::ios::binary);
  if (in) {
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto address = UpdateAddressFromFile(contents)) return *address;
    Trace(L"update: update.url holds no https address; the built-in one serves");
  }
  return std::string(UpdateServiceAddress);
}

void TUpdateForm::Publish(TPublisher<TUpdateForm>& p) {
  p.Field(L"L_Info", &TUpdateForm::L_Info);
  p.Field(L"L_Version", &TUpdateForm::L_Version);
  p.Field(L"ProgressBar", &TUpdateForm::ProgressBar);
  p.Field(L"CB_SkipVersion", &TUpdateForm::CB_SkipVersion);
  p.Field(L"B_Install", &TUpdateForm::B_Install);
  p.Field(L"B_CancelUpd", &TUpdateForm::B_CancelUpd);
  p.Field(L"CloseButton", &TUpdateForm::CloseButton);
  p.Field(L"Memo1", &TUpdateForm::Memo1);
  p.Field(L"UpdStartTimer", &TUpdateForm::UpdStartTimer);
  p.Handler(L"FormShow", &TUpdateForm::FormShow);
  p.Handler(L"FormClose", &TUpdateForm::FormClose);
  p.Handler(L"UpdStartTimerTimer", &TUpdateForm::UpdStartTimerTimer);
  p.Handler(L"B_InstallClick", &TUpdateForm::B_InstallClick);
  p.Handler(L"B_CancelUpdClick", &TUpdateForm::B_CancelUpdClick);
  p.Handler(L"CloseButtonClick", &TUpdateForm::CloseButtonClick);
}

TUpdateForm::TUpdateForm(TComponent* AOwner) : TForm(AOwner) {
  HTTPGet = new THTTPGet(this);
  HTTPGet->Agent = L"Qorn";
  HTTPGet->UseWinProxySettings = true;
  HTTPGet->WaitThread = true;
  HTTPGet->OnProgress = [this](TObject* sender, int total, int read) { HTTPGetProgress(sender, total, read); };
  HTTPGet->OnDoneString = [this](TObject*, const std::string& body) { replyText_ = body; };
  HTTPGet->OnError = [this](TObject*) { httpError_ = true; };
}

TUpdateForm::~TUpdateForm() {
  *alive_ = false;
  if (UpdateFormShowing == this) UpdateFormShowing = nullptr;
}

void TUpdateForm::Use(TServices services) { services_ = std::move(services); }

void TUpdateForm::PlaceOver(const TCustomForm& over) {
  SetLeft((over.GetWidth() - GetWidth()) / 2 + over.GetLeft());
  SetTop((over.GetHeight() - GetHeight()) / 2 + over.GetTop());
}

bool TUpdateForm::IsConnectedToInternet() {
  DWORD flags = 7;
  return InternetGetConnectedState(&flags, 0) != FALSE;
}

std::string TUpdateForm::MakeCheckUpdateUrl() const {
  return ::MakeCheckUpdateUrl(services_.ServiceAddress, services_.Query);
}

fs::path TUpdateForm::TempFolder() const { return services_.SettingsFolder / L"up_temp"; }

// The built-in texts are the window's designed language, Russian.
std::wstring TUpdateForm::text(const wchar_t* key, const wchar_t* otherwise) const {
  return services_.Language ? services_.Language->GetLngString(std::wstring_view(key), otherwise) : otherwise;
}

void TUpdateForm::say(TLabel& label, const std::wstring& what, TColor color, bool centred) {
  label.GetFont()->SetColor(color);
  label.GetFont()->SetStyle(TFontStyles{fsBold});
  label.SetAlignment(centred ? taCenter : taLeftJustify);
  label.SetCaption(what);
}

std::wstring TUpdateForm::CheckNewVersion() {
  httpError_ = false;
  replyText_.clear();
  HTTPGet->BinaryData = false;
  HTTPGet->URL = AnsiToString(MakeCheckUpdateUrl());
  const std::shared_ptr<bool> alive = alive_;
  HTTPGet->GetString();
  if (!*alive) return L"error";
  reply_ = ParseUpdateReply(replyText_);
  TStrings& lines = *Memo1->GetLines();
  lines.Clear();
  for (std::string_view rest = replyText_; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.Add(AnsiToString(std::string(line)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (httpError_ || reply_.Kind == TUpdateReplyKind::CheckError) {
    if (!httpError_) Trace(L"update: the reply is no answer: " + AnsiToString(reply_.Error));
    offered_.clear();
    return L"error";
  }
  offered_ = AnsiToString(reply_.Version);
  return offered_;
}

void TUpdateForm::FormShow(TObject*) {
  replyText_.clear();
  httpError_ = downloading_ = ready_ = closing_ = false;
  UpdateFormShowing = this;
  if (services_.Language) {
    ::TranslateComponents(*services_.Language, *this);
    if (std::wstring caption = services_.Language->GetLngString(std::wstring_view(L"UpdateForm.Caption"));
        !caption.empty())
      SetCaption(caption);
  }
  UpdStartTimer->SetEnabled(false);
  UpdStartTimer->SetEnabled(true);
}

void TUpdateForm::FormClose(TObject*, TCloseAction& Action) {
  // The close box too: no download goes on behind a window that is gone.
  if (HTTPGet->Busy()) {
    closing_ = true;
    HTTPGet->Abort();
  }
  if (UpdateFormShowing == this) UpdateFormShowing = nullptr;
  UpdStartTimer->SetEnabled(false);
  if (FreeOnClose && !IsModal()) Action = caFree;
  if (OnClosed) OnClosed();
}

void TUpdateForm::UpdStartTimerTimer(TObject*) {
  UpdStartTimer->SetEnabled(false);
  UpdateInfo();
}

void TUpdateForm::UpdateInfo() {
  const std::shared_ptr<bool> alive = alive_;
  const std::wstring result = CheckNewVersion();
  if (!*alive || closing_) return;
  if (result == L"error") {
    // Offline is said only when the query failed and the system agrees; a reply
    // that came is never "no connection", whatever the system believes.
    if (httpError_ && !IsConnectedToInternet())
      say(*L_Info, text(L"Upd.NoInet", L"Нет подключения к Интернету"), clRed);
    else
      say(*L_Info, text(L"Upd.CheckError", L"Ошибка при проверке обновления"), clRed);
    return;
  }
  if (result.empty()) {
    say(*L_Info, text(L"Upd.NotNewVer", L"У вас последняя версия"), clBlack);
    return;
  }
  L_Info->SetCaption(L"");
  say(*L_Version, text(L"Upd.NewVerAv", L"Доступна новая версия") + L": " + result, clGreen);
  B_Install->SetVisible(true);
  B_CancelUpd->SetVisible(true);
  CB_SkipVersion->SetVisible(true);
}

void TUpdateForm::HTTPGetProgress(TObject*, int TotalSize, int Readed) {
  if (!HTTPGet->BinaryData) return;
  ProgressBar->SetMax(TotalSize > 0 ? TotalSize : 1);
  ProgressBar->SetPosition(Readed);
  L_Info->SetCaption(text(L"Upd.Loading", L"Загрузка") + L" " + currentFile_ + L" : " +
                     AnsiToString(UpdateSizeText(static_cast<std::uint64_t>(Readed))) + L"\\" +
                     AnsiToString(UpdateSizeText(static_cast<std::uint64_t>(TotalSize))));
}

void TUpdateForm::B_InstallClick(TObject*) {
  if (downloading_ || ready_ || reply_.Kind != TUpdateReplyKind::NewVersion || reply_.Files.empty()) return;
  const std::shared_ptr<bool> alive = alive_;
  std::error_code ec;
  fs::create_directories(TempFolder(), ec);
  EmptyFolder(TempFolder());
  downloading_ = true;
  B_Install->SetVisible(false);
  B_CancelUpd->SetVisible(false);
  CB_SkipVersion->SetVisible(false);
  ProgressBar->SetPosition(0);
  ProgressBar->SetVisible(true);
  for (const TUpdateFile& file : reply_.Files) {
    if (!download(file)) {
      if (*alive) downloading_ = false;
      return;
    }
  }
  downloading_ = false;
  // The updater finds the reply beside the files it names.
  {
    std::ofstream out(TempFolder() / std::string(UpdateReplyFileName), std::ios::binary | std::ios::trunc);
    out << replyText_;
    if (!out) {
      downloadFailed();
      return;
    }
  }
  ProgressBar->SetVisible(false);
  say(*L_Version, text(L"Upd.Complete", L"Загрузка завершена"), clGreen);
  say(*L_Info, text(L"Upd.FinishUpdate", L"Закройте Qorn для завершения обновления"), clBlack, true);
  ready_ = true;
}

bool TUpdateForm::download(const TUpdateFile& file) {
  const std::shared_ptr<bool> alive = alive_;
  const fs::path target = TempFolder() / AnsiToString(file.Name);
  currentFile_ = AnsiToString(file.Name);
  for (int attempt = 1; attempt <= AttemptsPerFile; ++attempt) {
    L_Info->GetFont()->SetColor(clBlack);
    L_Info->GetFont()->SetStyle(TFontStyles{});
    L_Info->SetAlignment(taLeftJustify);
    L_Info->SetCaption(text(L"Upd.Loading", L"Загрузка") + L" " + currentFile_);
    httpError_ = false;
    HTTPGet->BinaryData = true;
    HTTPGet->URL = AnsiToString(file.Url);
    HTTPGet->FileName = target.wstring();
    HTTPGet->GetFile();
    if (!*alive || closing_) {
      if (*alive) DeleteQuietly(target);
      return false;
    }
    if (httpError_) {
      DeleteQuietly(target);
      downloadFailed();
      return false;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(target, ec);
    if (!ec && size == file.Size && FileSha256(target) == file.Sha256) return true;
    Trace(L"update: " + currentFile_ + L" is not the file the reply names (try " + std::to_wstring(attempt) + L")");
    DeleteQuietly(target);
  }
  downloadFailed();
  return false;
}

void TUpdateForm::downloadFailed() {
  downloading_ = false;
  ProgressBar->SetVisible(false);
  say(*L_Info, text(L"Upd.DownloadError", L"Ошибка загрузки"), clRed, true);
}

void TUpdateForm::B_CancelUpdClick(TObject*) {
  if (CB_SkipVersion->GetChecked() && !offered_.empty())
    StringSettings.SkippedVersion = StringToAnsi(offered_).substr(0, 255);
  closeWindow();
}

void TUpdateForm::CloseButtonClick(TObject*) {
  if (HTTPGet->Busy()) {
    closing_ = true;
    HTTPGet->Abort();
  }
  if (ready_) {
    // The updater takes the folder quoted and without its trailing backslash: a
    // backslash before the closing quote would escape it.
    std::wstring folder = services_.SettingsFolder.wstring();
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const std::wstring updater = (services_.ProgramFolder / L"updater.exe").wstring();
    if (services_.RunUpdater && services_.RunUpdater(updater, L"\"" + folder + L"\"")) {
      closeWindow();
      if (services_.CloseProgram) services_.CloseProgram();
      return;
    }
    say(*L_Info, text(L"Upd.NoUpdater", L"Не удалось запустить программу обновления"), clRed, true);
    return;
  }
  closeWindow();
}

void TUpdateForm::closeWindow() {
  UpdStartTimer->SetEnabled(false);
  if (IsModal())
    SetModalResult(mrCancel);
  else
    Close();
}

