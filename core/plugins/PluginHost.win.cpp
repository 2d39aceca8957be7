#include "core/plugins/PluginHost.h"
#include "model/Texts.h"

#include "vcl/Trace.h"

#include "core/utils/SafeFile.h"
#include "core/settings/SettingsFileGuard.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <cstring>

namespace {

using TextExport = const char*(__stdcall*)();
using ByteExport = std::uint32_t(__stdcall*)();  // booleans are read from the low byte

// No plug-in text is longer; a pointer to anything else is not read past it.
constexpr std::size_t kMaxPluginText = 4096;

bool IsDll(const std::filesystem::path& file) {
  std::wstring ext = file.extension().wstring();
  for (auto& c : ext) c = static_cast<wchar_t>(towlower(c));
  return ext == L".dll";
}

std::string FileNameOf(const std::filesystem::path& path) { return StringToUtf8(path.filename().wstring()); }

// What a guarded main-thread call works on: plain data only, since a crash in
// the plug-in skips everything after the call.
struct ByteCall {
  ByteExport fn;
  std::uint32_t result;
};

void RunByteCall(void* c) {
  auto* call = static_cast<ByteCall*>(c);
  call->result = call->fn();
}

}  // namespace

struct TPluginHost::QueryAnswer {
  bool found = false;  // the library loaded and has the export
  TPluginCallResult call;
  std::string text;
  std::uint8_t byte = 0;
};

namespace {

struct QueryCall {
  FARPROC fn;
  bool text;
  std::string* textOut;
  std::uint8_t* byteOut;
};

void RunQueryCall(void* c) {
  auto* q = static_cast<QueryCall*>(c);
  if (q->text) {
    const char* t = reinterpret_cast<TextExport>(reinterpret_cast<void*>(q->fn))();
    // Measured first: a bad pointer faults here, before anything is allocated.
    const std::size_t n = t ? strnlen(t, kMaxPluginText) : 0;
    if (t) q->textOut->assign(t, n);  // copied before the library goes
  } else {
    *q->byteOut = static_cast<std::uint8_t>(reinterpret_cast<ByteExport>(reinterpret_cast<void*>(q->fn))() & 0xFF);
  }
}

}  // namespace

namespace {
// The guard's reports of the host's files go to the host's hook; it tells nothing else.
class TFileProblemHook final : public ISettingsReporter {
 public:
  explicit TFileProblemHook(std::function<void(const TFileProblem&)> tell) : tell_(std::move(tell)) {}
  void ShowNumberedError(int) override {}
  void ShowLanguageMessage(std::wstring_view) override {}
  void ShowFileProblem(const TFileProblem& problem) override {
    if (tell_) tell_(problem);
  }

 private:
  std::function<void(const TFileProblem&)> tell_;
};
}  // namespace

TPluginHost::TPluginHost(std::filesystem::path pluginFolder, std::filesystem::path settingsFolder, Hooks hooks)
    : pluginFolder_(std::move(pluginFolder)),
      settingsFolder_(std::move(settingsFolder)),
      hooks_(std::move(hooks)),
      fileReporter_(std::make_unique<TFileProblemHook>(hooks_.fileProblem)),
      files_(std::make_unique<TSettingsFileGuard>(*fileReporter_)),
      watchdog_(std::make_unique<TPluginWatchdog>(
          [this](const std::wstring& file, const std::string& exportName) { onOverrun(file, exportName); })) {}

TPluginHost::~TPluginHost() = default;

std::filesystem::path TPluginHost::failuresFile() const { return settingsFolder_ / PluginFailuresFile; }
std::filesystem::path TPluginHost::pluginsDbFile() const { return settingsFolder_ / "plugins.db"; }

std::optional<std::string> TPluginHost::readOwnFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                    bool& unreadable) {
  auto bytes = files_->Read(file, maxBytes);
  // A file that is missing is simply not there yet; one that could not be read holds
  // the user's choices, which a table made without them would write over.
  unreadable = !files_->MayWrite(file);
  return bytes;
}

std::vector<TPluginFailure> TPluginHost::failures() const {
  std::lock_guard<std::mutex> lock(failuresLock_);
  return failures_;
}

bool TPluginHost::saveFailuresLocked() const {
  if (failuresUnreadable_) return false;
  std::error_code ec;
  if (failures_.empty()) return std::filesystem::remove(failuresFile(), ec) || !ec;
  return WriteWholeFileSafely(failuresFile(), FormatPluginFailures(failures_));
}

namespace {

// "plugins.db" holds a line for each of at most 21 plug-ins: anything near this
// size is not the program's. Read no further (a huge file cost seconds at start),
// and keep the start of the original beside it, since the next save writes the
// table back: a megabyte holds any table by far, and whatever a user could want
// to look at, without doubling a huge file on the disk.
constexpr std::uintmax_t kMaxPluginsDbBytes = 256 * 1024;
constexpr std::size_t kKeptPluginsDbBytes = 1024 * 1024;

void KeepStartOfLargePluginsDb(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxPluginsDbBytes) {
    std::filesystem::path copy = file;
    copy += ".bad";
    if (!std::filesystem::exists(copy, ec)) {
      const std::optional<std::string> start = ReadWholeFile(file, kKeptPluginsDbBytes);
      if (!start || !WriteWholeFileSafely(copy, *start))
        Trace(L"plugins.db is too large and could not be kept as plugins.db.bad");
    }
  }
}

}  // namespace

void TPluginHost::loadpluginslist() {
  table_ = {};
  bool anyRefused = false;
  KeepStartOfLargePluginsDb(pluginsDbFile());
  const std::string db = readOwnFile(pluginsDbFile(), kMaxPluginsDbBytes, pluginsDbUnreadable_).value_or("");
  {
    std::lock_guard<std::mutex> lock(failuresLock_);
    failures_ = ParsePluginFailures(readOwnFile(failuresFile(), SIZE_MAX, failuresUnreadable_).value_or(""));
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pluginFolder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (table_.full()) break;
    if (it->is_directory(ec) || !IsDll(it->path())) continue;
    const std::filesystem::path path = it->path();

    // Left out before: listed, never called; told once.
    std::optional<TPluginFailure> untold;
    bool known = false;
    {
      std::lock_guard<std::mutex> lock(failuresLock_);
      if (TPluginFailure* f = FindPluginFailure(failures_, FileNameOf(path))) {
        known = true;
        if (!f->told) {
          untold = *f;
          f->told = true;
          saveFailuresLocked();
        }
      }
    }
    if (known) {
      addFailedEntry(path);
      if (untold) tell(*untold);
      continue;
    }

    const auto name = query(path, "GetName", TQueryKind::Text);
    if (!name) {
      addFailedEntry(path);  // crashed or never returned: recorded and told
      continue;
    }
    if (!name->found) continue;  // not a plug-in
    TPluginEntry& e = table_.entries[table_.count++];
    e.name = PluginNameOf(name->text);
    e.path = path;
    e.enabled = PluginEnabledInDb(db, e.name.view()) ? 1 : 0;
    if (e.enabled) {
      e.module = EnablePlugin(e.path);
      e.loaded = e.module ? 1 : 0;
      if (!e.loaded) {
        refused(e);
        anyRefused = true;
      }
    }
  }
  if (anyRefused) savepluginslist();
  if (hooks_.listChanged) hooks_.listChanged();
}

void TPluginHost::refused(TPluginEntry& e) {
  // Not switched on while it does not run: the page shows it off, "plugins.db"
  // says so, and the user knows why. A crash was told already.
  e.enabled = 0;
  if (e.failed) return;
  const std::wstring text = message(L"PluginRefused", L"Can't load plugin\\n\\n%1 (%2) did not start.\\nIt is switched off.",
                                    {AnsiToString(e.name.view()), e.path.filename().wstring()});
  if (hooks_.pluginFailed) hooks_.pluginFailed(text);
  else if (hooks_.errorMsg) hooks_.errorMsg(2);
}

void TPluginHost::addFailedEntry(const std::filesystem::path& path) {
  if (table_.full()) return;
  TPluginEntry& e = table_.entries[table_.count++];
  e.name = StringToAnsi(path.filename().wstring());
  e.path = path;
  e.failed = 1;
}

bool TPluginHost::savepluginslist() const {
  if (pluginsDbUnreadable_) return false;
  return WriteWholeFileSafely(pluginsDbFile(), FormatPluginsDb(table_));
}

std::shared_ptr<TPluginHost::QueryAnswer> TPluginHost::query(const std::filesystem::path& path, const char* exportName,
                                                             TQueryKind kind) {
  auto answer = std::make_shared<QueryAnswer>();
  // The worker gets copies only: it may outlive this call, and this host.
  const std::wstring file = path.wstring();
  const std::string name = exportName;
  const bool text = kind == TQueryKind::Text;
  const TPluginCallResult worker = CallOnWorker([answer, file, name, text] {
    // The load itself is not guarded: a fault in DllMain must stay the loader's.
    HMODULE lib = LoadLibraryW(file.c_str());
    if (!lib) return;
    FARPROC fn = GetProcAddress(lib, name.c_str());
    if (!fn) {
      FreeLibrary(lib);
      return;
    }
    answer->found = true;
    QueryCall call{fn, text, &answer->text, &answer->byte};
    answer->call = CallGuarded(&RunQueryCall, &call);
    // A library that crashed may have left anything behind: it stays loaded.
    if (answer->call.outcome == TPluginCallOutcome::Returned) FreeLibrary(lib);
  });
  if (worker.outcome != TPluginCallOutcome::Returned) {
    leaveOut(path, exportName, worker);
    return nullptr;
  }
  if (answer->call.outcome != TPluginCallOutcome::Returned) {
    leaveOut(path, exportName, answer->call);
    return nullptr;
  }
  return answer;
}

std::optional<std::uint8_t> TPluginHost::callOnMainThread(const std::filesystem::path& path, void* lib,
                                                          const char* exportName) {
  ByteCall call{reinterpret_cast<ByteExport>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), exportName))), 0};
  if (!call.fn) return std::nullopt;
  TPluginCallResult result;
  {
    TPluginWatchdog::Scope watched(watchdog_.get(), path.wstring(), exportName);
    result = CallGuarded(&RunByteCall, &call);
  }
  if (result.outcome != TPluginCallOutcome::Returned) {
    leaveOut(path, exportName, result);
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(call.result & 0xFF);
}

void* TPluginHost::EnablePlugin(const std::filesystem::path& path) {
  HMODULE lib = LoadLibraryW(path.c_str());
  if (!lib) return nullptr;
  const auto ok = callOnMainThread(path, lib, "Enable");
  if (!ok || *ok == 0) return nullptr;  // stays loaded: its threads may have started
  return lib;
}

bool TPluginHost::DisablePlugin(const std::filesystem::path& path, void* handle) {
  HMODULE lib = static_cast<HMODULE>(handle);
  if (!lib) lib = LoadLibraryW(path.c_str());
  if (!lib) return false;
  const auto ok = callOnMainThread(path, lib, "Disable");
  return ok && *ok != 0;
}

std::optional<std::string> TPluginHost::QueryText(const std::filesystem::path& path, const char* exportName) {
  const auto answer = query(path, exportName, TQueryKind::Text);
  if (!answer || !answer->found) return std::nullopt;
  return answer->text;
}

std::optional<std::uint8_t> TPluginHost::QueryByte(const std::filesystem::path& path, const char* exportName) {
  const auto answer = query(path, exportName, TQueryKind::Byte);
  if (!answer || !answer->found) return std::nullopt;
  return answer->byte;
}

void TPluginHost::leaveOut(const std::filesystem::path& path, const std::string& exportName,
                           const TPluginCallResult& result) {
  const TPluginFailure failure{FileNameOf(path), exportName,
                               result.outcome == TPluginCallOutcome::Overran ? "hang" : "crash", true};
  {
    std::lock_guard<std::mutex> lock(failuresLock_);
    RecordPluginFailure(failures_, failure);
    saveFailuresLocked();
  }
  for (std::size_t i = 0; i < table_.count; ++i) {
    TPluginEntry& e = table_.entries[i];
    if (e.path != path) continue;
    e.failed = 1;
    e.enabled = 0;
    e.loaded = 0;
    e.module = nullptr;
  }
  tell(failure);
}

std::wstring TPluginHost::message(const wchar_t* name, const wchar_t* english,
                                  const std::vector<std::wstring>& values) const {
  std::wstring text = hooks_.texts ? hooks_.texts->GetLngMessage(name) : std::wstring();
  if (text.empty()) text = english;
  for (std::size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
    text.replace(at, 2, L"\n");
  // One pass, so that a file name holding "%2" is not read as a mark.
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - L'1') : values.size();
    if (text[i] == L'%' && n < values.size()) {
      out += values[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void TPluginHost::tell(const TPluginFailure& failure) {
  const std::vector<std::wstring> values{Utf8ToString(failure.file), Utf8ToString(failure.exportName),
                                         std::to_wstring(kPluginCallBoundMs / 1000)};
  const std::wstring text =
      failure.what == "hang"
          ? message(L"PluginHung",
                    L"Can't load plugin\\n\\n%1: %2 did not return within %3 seconds.\\nIt stays off until it is "
                    L"switched on again.",
                    values)
          : message(L"PluginCrashed",
                    L"Can't load plugin\\n\\n%1: %2 crashed.\\nIt stays off until it is switched on again.", values);
  if (hooks_.pluginFailed) hooks_.pluginFailed(text);
  else if (hooks_.errorMsg) hooks_.errorMsg(2);
}

void TPluginHost::onOverrun(const std::wstring& file, const std::string& exportName) {
  {
    std::lock_guard<std::mutex> lock(failuresLock_);
    // Told at the next start: this run cannot show anything any more.
    RecordPluginFailure(failures_, {FileNameOf(file), exportName, "hang", false});
    saveFailuresLocked();
  }
  if (hooks_.callOverran) hooks_.callOverran();
}

void TPluginHost::SetEnabled(std::size_t i, bool enabled) {
  if (i >= table_.count) return;
  // The settings page and the first run's chooser both show the outcome.
  TOnExit redraw([this] {
    if (hooks_.listChanged) hooks_.listChanged();
  });
  TPluginEntry& e = table_.entries[i];
  if (enabled && e.failed) {
    // The user asks for it again: the record goes, and it gets a fresh try.
    {
      std::lock_guard<std::mutex> lock(failuresLock_);
      ForgetPluginFailure(failures_, FileNameOf(e.path));
      saveFailuresLocked();
    }
    e.failed = 0;
    const auto name = query(e.path, "GetName", TQueryKind::Text);
    if (!name) return;  // failed again, and told
    if (!name->found) {
      e.failed = 1;  // no longer a plug-in
      return;
    }
    e.name = PluginNameOf(name->text);
  }
  if (enabled) {
    if (e.failed) return;
    e.enabled = 1;
    if (!e.loaded) {
      e.module = EnablePlugin(e.path);
      e.loaded = e.module ? 1 : 0;
      // One that would not start is not saved as on, or it would stay dead at every
      // start while its tick said it ran.
      if (!e.loaded) refused(e);
    }
  } else {
    e.enabled = 0;
    if (e.loaded) DisablePlugin(e.path, e.module);
    e.loaded = 0;
  }
  savepluginslist();
}

void TPluginHost::UnloadPluginList() {
  for (std::size_t i = 0; i < table_.count; ++i) {
    TPluginEntry& e = table_.entries[i];
    if (!e.loaded) continue;
    DisablePlugin(e.path, e.module);
    e.loaded = 0;
  }
}

void TPluginHost::ResumePluginList() {
  for (std::size_t i = 0; i < table_.count; ++i) {
    TPluginEntry& e = table_.entries[i];
    const TPluginEntry& before = suspendedCopy_.entries[i];
    // Only what ran before the lock, and only while the user still wants it.
    if (!before.loaded || !e.enabled || e.loaded || e.failed) continue;
    e.module = EnablePlugin(e.path);
    e.loaded = e.module ? 1 : 0;
  }
}

void TPluginHost::DisableAllPlugins() {
  if (PluginsSuspended) return;
  PluginsSuspended = true;
  suspendedCopy_ = table_;
  if (hooks_.removeKeyboardHook) hooks_.removeKeyboardHook();
  UnloadPluginList();
}

void TPluginHost::ResumeAllPlugins() {
  if (!PluginsSuspended) return;
  PluginsSuspended = false;
  if (hooks_.setKeyboardHook && !hooks_.setKeyboardHook() && hooks_.errorMsg) hooks_.errorMsg(1);
  ResumePluginList();
}
