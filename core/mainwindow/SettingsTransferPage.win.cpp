#include "core/mainwindow/SettingsTransferPage.h"

#include <system_error>

#include "core/utils/SafeFile.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsStore.h"
#include "displays/MessageArguments.h"
#include "model/Settings.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace fs = std::filesystem;

namespace {
bool MakeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}
}  // namespace

TSettingsTransferPage::TSettingsTransferPage(TSettingsStore& settings, TCustomComboBox& location,
                                             TSaveDialog& exportDialog, TOpenDialog& importDialog, THooks hooks)
    : settings_(settings),
      location_(location), exportDialog_(exportDialog), importDialog_(importDialog), hooks_(std::move(hooks)) {}

TSettingsTransferPage::~TSettingsTransferPage() {
  goingAway_ = true;
  import_.reset();
}

std::optional<fs::path> TSettingsTransferPage::TargetOf(int index) const {
  if (index == 1) return hooks_.ProgramFolder / L"AppData";
  if (index != 0 || !hooks_.UserDataFolder) return std::nullopt;
  const auto user = hooks_.UserDataFolder();
  if (!user || user->empty()) return std::nullopt;
  return *user / L"Qorn";
}

void TSettingsTransferPage::tell(const std::wstring& messageName, const std::wstring& detail, unsigned flags) {
  std::wstring text = hooks_.Message(messageName);
  if (text.empty()) text = messageName;
  if (!detail.empty()) text += L"\r\n" + detail;
  hooks_.Box(text, flags);
}

void TSettingsTransferPage::LocationChanged() {
  if (SettingsLoading != 0) return;
  const int index = location_.GetItemIndex();
  const int stored = settings_.Records().Main.CB_SettingsSave;
  if (index == stored || (index != 0 && index != 1)) return;
  const wchar_t* refusal = index == 0 ? L"CantSaveStgG" : L"CantSaveStgL";
  const auto back = [&] {
    TSettingsLoadingScope quiet;  // setting the box back is no new choice
    location_.SetItemIndex(stored);
  };
  const auto target = TargetOf(index);
  std::error_code ec;
  const bool existed = target && fs::exists(*target, ec);
  if (!target || !MakeFolder(*target)) {
    tell(refusal, {}, MB_OK | MB_ICONWARNING);
    return back();
  }
  const fs::path from = hooks_.Folder();
  const TTransferResult moved = MoveSettingsFolder(from, *target);
  if (!moved.Ok()) {
    Trace(L"settings move to " + target->wstring() + L" failed at " + moved.Problem.wstring());
    if (!existed) fs::remove(*target, ec);  // made for the move: it goes with it (only when empty)
    tell(refusal, moved.Problem.wstring(), MB_OK | MB_ICONWARNING);
    return back();
  }
  settings_.Records().Main.CB_SettingsSave = index;
  settings_.Changed(TSettingsPart::Main);
  hooks_.FolderMoved(*target);
  if (index == 1) {
    // The flag that makes the next start take the folder beside the program.
    if (!fs::exists(*target / L"portable_on", ec)) {
      if (!WriteWholeFileSafely(*target / L"portable_on", {})) Trace(L"portable_on could not be made");
    }
  }
}

void TSettingsTransferPage::tellFailure(const TTransferResult& result, const wchar_t* failedName) {
  const std::wstring where = result.Problem.wstring();
  switch (result.Error) {
    case TTransferError::teDamaged:
    case TTransferError::teRefused:
      return tell(L"SettingsArchiveDamaged", where, MB_OK | MB_ICONWARNING);
    case TTransferError::teNameNotInCodePage:
      return tell(L"SettingsNameNotInCodePage", where, MB_OK | MB_ICONWARNING);
    case TTransferError::teInTheWay: return tell(L"SettingsImportInTheWay", where, MB_OK | MB_ICONWARNING);
    case TTransferError::teTooLarge: {
      // The bounds are said, so the user knows the archive is not one of a settings folder.
      std::wstring text = hooks_.Message(L"SettingsArchiveTooLarge");
      if (text.empty()) text = L"SettingsArchiveTooLarge %1 %2";
      text = FillMessageArguments(text, {std::to_wstring(MaxSettingsArchiveFiles),
                                         std::to_wstring(MaxSettingsArchiveBytes >> 20)});
      hooks_.Box(text + L"\r\n" + where, MB_OK | MB_ICONWARNING);
      return;
    }
    default:
      return tell(failedName, where, MB_OK | MB_ICONWARNING);
  }
}

void TSettingsTransferPage::Export() {
  if (Importing() || !exportDialog_.Execute()) return;
  const fs::path file(exportDialog_.GetFileName());
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::wstring question = hooks_.Message(L"OverwriteFileQ");
    if (question.empty()) question = L"OverwriteFileQ";
    if (hooks_.Box(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  if (hooks_.Save && !hooks_.Save()) return;
  const TTransferResult result = ExportSettingsArchive(hooks_.Folder(), file, SystemArchivePathCodec());
  if (!result.Ok()) return tellFailure(result, L"SettingsExportFailed");
  tell(L"SettingsSaved", {}, MB_OK | MB_ICONINFORMATION);
}

void TSettingsTransferPage::Import() {
  if (Importing() || !importDialog_.Execute()) return;
  const fs::path file(importDialog_.GetFileName());
  import_.reset();  // the one before has ended
  if (hooks_.Busy) hooks_.Busy(true);
  import_ = std::make_unique<TSettingsImportJob>(file, hooks_.Folder(),
                                                 [this](const TTransferResult& result) { importEnded(result); });
}

bool TSettingsTransferPage::Importing() const { return import_ && import_->Running(); }

void TSettingsTransferPage::EndImport() {
  quiet_ = true;
  if (import_) import_->StopAndWait();
  quiet_ = false;
}

void TSettingsTransferPage::importEnded(const TTransferResult& result) {
  if (goingAway_) return;
  if (hooks_.Busy) hooks_.Busy(false);
  if (!result.Ok()) {
    if (result.Error == TTransferError::teStopped || quiet_) return;
    return tellFailure(result, L"SettingsImportFailed");
  }
  // The files are the archive's now: what is in force must be too, before any save.
  if (hooks_.Reload) hooks_.Reload();
  if (!quiet_) tell(L"SettingsImported", {}, MB_OK | MB_ICONINFORMATION);
}
