#include "core/mainwindow/UpdateForm.h"

#include <wininet.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/utils/Sha256.h"
#include "services/HttpTransfer.h"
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
  HTTPGet->OnProgress = [this](TObject* sender, int total, int read) { HTTPGetProgress(sender, total, read); };
}

TUpdateForm::~TUpdateForm() {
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

bool TUpdateForm::CheckNewVersion(TCheckDone done) {
  if (HTTPGet->Busy()) return false;
  httpError_ = false;
  replyText_.clear();
  // Read on the worker: what the window gets is a reply already parsed.
  auto parsed = std::make_shared<TUpdateReply>();
  HTTPGet->BinaryData = false;
  HTTPGet->MaxSize = UpdateReplyMaxBytes;
  HTTPGet->TimeLimit = UpdateReplyTimeLimitMs;
  HTTPGet->URL = AnsiToString(MakeCheckUpdateUrl());
  HTTPGet->Examine = [parsed](const std::string& body, const std::wstring&) { *parsed = ParseUpdateReply(body); };
  auto finish = [this](TUpdateReply reply, const TCheckDone& done) {
    reply_ = std::move(reply);
    // One line of the memo for each of the reply's, set at once.
    std::string lines;
    for (std::string_view rest = replyText_; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!lines.empty()) lines += "\r\n";
      lines += line;
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    Memo1->GetLines()->SetText(AnsiToString(lines));
    std::wstring result = L"error";
    if (!httpError_ && reply_.Kind != TUpdateReplyKind::CheckError) {
      offered_ = AnsiToString(reply_.Version);
      result = offered_;
    } else {
      if (!httpError_) Trace(L"update: the reply is no answer: " + AnsiToString(reply_.Error));
      offered_.clear();
    }
    // A copy, called last: it may free this window.
    const TCheckDone call = done;
    call(result);
  };
  HTTPGet->OnDoneString = [this, parsed, done, finish](TObject*, const std::string& body) {
    replyText_ = body;
    finish(std::move(*parsed), done);
  };
  HTTPGet->OnError = [this, done, finish](TObject*) {
    // A reply refused for its size came: it is a bad reply, never "no connection".
    httpError_ = !HttpBodyTooLarge(HTTPGet->Outcome());
    TUpdateReply none;
    none.Error = "larger than " + std::to_string(UpdateReplyMaxBytes) + " bytes";
    finish(std::move(none), done);
  };
  HTTPGet->GetString();
  return true;
}

bool TUpdateForm::NamesService() const { return NamesUpdateService(services_.ServiceAddress); }

std::wstring TUpdateForm::CheckResultText(const std::wstring& result) const {
  if (result == L"error") {
    // Why, as far as the program can tell: the user asked and can act on it.
    if (!NamesService())
      return text(L"Upd.NoService", L"Для этой копии Qorn не задана служба обновлений");
    const unsigned status = HTTPGet->Outcome().Status;
    // Nothing came back: offline when the system agrees, else the service is silent.
    // A reply that came is never "no connection", whatever the system believes.
    if (httpError_ && status == 0) {
      if (!IsConnectedToInternet()) return text(L"Upd.NoInet", L"Нет подключения к Интернету");
      return text(L"Upd.NoAnswer", L"Служба обновлений не ответила");
    }
    if (httpError_ && (status < 200 || status > 299))
      return text(L"Upd.CheckError", L"Ошибка при проверке обновления") + L" (HTTP " + std::to_wstring(status) + L")";
    // A page that came whole or in part with a success status is a reply all the same.
    return text(L"Upd.BadReply", L"Ответ службы обновлений Qorn не понял");
  }
  if (result.empty()) return text(L"Upd.NotNewVer", L"У вас последняя версия");
  return text(L"Upd.NewVerAv", L"Доступна новая версия") + L": " + result;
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

void TUpdateForm::stopTransfer() {
  if (!HTTPGet->Busy()) return;
  closing_ = true;
  HTTPGet->Abort();
}

void TUpdateForm::FormClose(TObject*, TCloseAction& Action) {
  // The close box too: no transfer goes on behind a window that is gone. The
  // transfer ends here, so a window freed after its close waits for nothing.
  stopTransfer();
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
  CheckNewVersion([this](const std::wstring& result) { showCheckResult(result); });
}

void TUpdateForm::showCheckResult(const std::wstring& result) {
  if (closing_) return;
  if (result == L"error") {
    say(*L_Info, CheckResultText(result), clRed);
    return;
  }
  if (result.empty()) {
    say(*L_Info, CheckResultText(result), clBlack);
    return;
  }
  L_Info->SetCaption(L"");
  say(*L_Version, CheckResultText(result), clGreen);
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
  if (downloading_ || ready_ || HTTPGet->Busy() || reply_.Kind != TUpdateReplyKind::NewVersion ||
      reply_.Files.empty())
    return;
  std::error_code ec;
  fs::create_directories(TempFolder(), ec);
  EmptyFolder(TempFolder());
  downloading_ = true;
  B_Install->SetVisible(false);
  B_CancelUpd->SetVisible(false);
  CB_SkipVersion->SetVisible(false);
  ProgressBar->SetPosition(0);
  ProgressBar->SetVisible(true);
  fileIndex_ = 0;
  attempt_ = 0;
  downloadNext();
}

fs::path TUpdateForm::targetOf(const TUpdateFile& file) const { return TempFolder() / AnsiToString(file.Name); }

void TUpdateForm::downloadNext() {
  const TUpdateFile& file = reply_.Files[fileIndex_];
  ++attempt_;
  currentFile_ = AnsiToString(file.Name);
  if (file.Size == 0) {
    // Nothing to fetch: a transfer of nothing counts as failed, and a bound of 0 is
    // none. The empty file is made here; its digest must still be the one named.
    std::ofstream(targetOf(file), std::ios::binary | std::ios::trunc);
    return fileEnded(true, FileSha256(targetOf(file)) == file.Sha256);
  }
  L_Info->GetFont()->SetColor(clBlack);
  L_Info->GetFont()->SetStyle(TFontStyles{});
  L_Info->SetAlignment(taLeftJustify);
  L_Info->SetCaption(text(L"Upd.Loading", L"Загрузка") + L" " + currentFile_);
  httpError_ = false;
  HTTPGet->BinaryData = true;
  // Nothing past the size the reply names is fetched.
  HTTPGet->MaxSize = file.Size;
  HTTPGet->TimeLimit = UpdateFileTimeLimitMs(file.Size);
  HTTPGet->URL = AnsiToString(file.Url);
  HTTPGet->FileName = targetOf(file).wstring();
  // The digest is taken on the worker, from the file before it is put in place.
  auto matches = std::make_shared<bool>(false);
  HTTPGet->Examine = [matches, size = file.Size, digest = file.Sha256](const std::string&, const std::wstring& f) {
    std::error_code ec;
    *matches = fs::file_size(f, ec) == size && !ec && FileSha256(f) == digest;
  };
  HTTPGet->OnDoneFile = [this, matches](TObject*, const std::wstring&, int) { fileEnded(true, *matches); };
  HTTPGet->OnError = [this](TObject*) { fileEnded(false, false); };
  HTTPGet->GetFile();
}

void TUpdateForm::fileEnded(bool arrived, bool matches) {
  const fs::path target = targetOf(reply_.Files[fileIndex_]);
  if (closing_) {
    DeleteQuietly(target);
    downloading_ = false;
    return;
  }
  if (arrived && matches) {
    attempt_ = 0;
    if (++fileIndex_ < reply_.Files.size()) return downloadNext();
    return downloadComplete();
  }
  // A body that runs past the size the reply names is no HTTP error: it is not the
  // file named, and is tried again like one of the wrong size.
  if (!arrived && !HttpBodyTooLarge(HTTPGet->Outcome())) {
    httpError_ = true;
    DeleteQuietly(target);
    return downloadFailed();
  }
  Trace(L"update: " + currentFile_ + L" is not the file the reply names (try " + std::to_wstring(attempt_) + L")");
  DeleteQuietly(target);
  if (attempt_ < AttemptsPerFile) return downloadNext();
  downloadFailed();
}

void TUpdateForm::downloadComplete() {
  downloading_ = false;
  // The updater finds the reply beside the files it names.
  {
    std::ofstream out(TempFolder() / std::string(UpdateReplyFileName), std::ios::binary | std::ios::trunc);
    out << replyText_;
    if (!out) return downloadFailed();
  }
  ProgressBar->SetVisible(false);
  say(*L_Version, text(L"Upd.Complete", L"Загрузка завершена"), clGreen);
  say(*L_Info, text(L"Upd.FinishUpdate", L"Закройте Qorn для завершения обновления"), clBlack, true);
  ready_ = true;
}

void TUpdateForm::downloadFailed() {
  downloading_ = false;
  ProgressBar->SetVisible(false);
  say(*L_Info, text(L"Upd.DownloadError", L"Ошибка загрузки"), clRed, true);
}

void TUpdateForm::B_CancelUpdClick(TObject*) {
  if (CB_SkipVersion->GetChecked() && !offered_.empty() && services_.SkipVersion)
    services_.SkipVersion(StringToAnsi(offered_));
  closeWindow();
}

void TUpdateForm::CloseButtonClick(TObject*) {
  stopTransfer();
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

