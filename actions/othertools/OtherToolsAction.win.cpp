#include "actions/othertools/OtherToolsAction.h"

#include <condition_variable>
#include <mutex>

#include "actions/KeySender.h"
#include "actions/othertools/OtherToolsCommand.h"
#include "actions/othertools/ScreenCapture.h"
#include "actions/othertools/ScreenshotFile.h"
#include "model/ActionParams.h"
#include "actions/FieldPaste.h"
#include "core/utils/SystemPower.h"
#include "displays/OnScreenDisplays.h"
#include "model/Texts.h"
#include "vcl/Clipboard.h"
#include "vcl/JpegImage.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"

namespace Actions {

namespace {

DWORD ProcessOf(HWND wnd) {
  DWORD pid = 0;
  if (wnd) GetWindowThreadProcessId(wnd, &pid);
  return pid;
}

// The shell's desktop and task bar: ending it takes the user's desktop away.
bool IsShellProcess(DWORD pid) {
  for (HWND shell : {GetShellWindow(), FindWindowW(L"Progman", nullptr), FindWindowW(L"Shell_TrayWnd", nullptr)})
    if (shell && ProcessOf(shell) == pid) return true;
  return false;
}

}  // namespace

struct TOtherToolsExecutor::TSaves {
  std::mutex Mutex;
  std::condition_variable Changed;
  int Running = 0;
};

TOtherToolsExecutor::TOtherToolsExecutor(const ITexts* texts, std::function<bool()> fullScreen,
                                         std::function<TDateTime()> now, std::function<void()> resetModifiers)
    : texts_(texts),
      fullScreen_(std::move(fullScreen)),
      now_(std::move(now)),
      resetModifiers_(std::move(resetModifiers)),
      failures_(texts, fullScreen_),
      paste_(std::make_unique<TFieldPasteRun>(failures_.Teller())),
      saves_(std::make_shared<TSaves>()) {}

TOtherToolsExecutor::~TOtherToolsExecutor() = default;

bool TOtherToolsExecutor::Pasting() const { return paste_->Running(); }

bool TOtherToolsExecutor::End(std::function<void(bool clipboardLost)> ended) { return paste_->End(std::move(ended)); }

bool TOtherToolsExecutor::WaitIdle(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(saves_->Mutex);
  if (!saves_->Changed.wait_until(lock, end, [&] { return saves_->Running == 0; })) return false;
  lock.unlock();
  return worker_.WaitIdle(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
}

std::wstring TOtherToolsExecutor::text(const char* key, const wchar_t* fallback) const {
  const std::wstring k = AnsiToString(key);
  return texts_ ? texts_->GetLngString(k, fallback) : std::wstring(fallback);
}

void TOtherToolsExecutor::Execute(int subCode, int, TActionContext& context) {
  switch (static_cast<TOtherToolsCode>(subCode)) {
    case TOtherToolsCode::Lock:
      if (resetModifiers_) resetModifiers_();
      SystemPower().LockWorkstation();
      return;
    case TOtherToolsCode::DateTime: showDateTime(ReadOtherToolsParams(context.Params).TimeFormat); return;
    case TOtherToolsCode::FieldPaste: fieldPaste(context.Params); return;
    case TOtherToolsCode::Kill: kill(context); return;
    case TOtherToolsCode::Copy:
    case TOtherToolsCode::Paste:
    case TOtherToolsCode::Cut: SendKeyStrokes(ClipboardChordOf(subCode)); return;
    case TOtherToolsCode::Screenshot: screenshot(context.Params, context); return;
    case TOtherToolsCode::RecycleBin:
      worker_.Post([] {
        if (!SystemPower().EmptyRecycleBin()) Trace(L"the recycle bin was not emptied: the system has no such call");
      });
      return;
  }
}

void TOtherToolsExecutor::showDateTime(const std::string& format) {
  if (fullScreen_ && fullScreen_()) return;
  // A binding that never had its page shown has no format: the page's default.
  const std::string used = format == ParamAbsent ? std::string(DefaultTimeFormat) : format;
  const std::wstring shown = FormatDateTime(AnsiToString(used), now_());
  if (OnScreenDisplays().Choices().TextInPlaceOfPopup) OnScreenDisplays().ShowText(2, shown);
  else OnScreenDisplays().ShowPopup(text("OSD.datetime", L"Date and time"), L"", L"", shown, 0, 0);
}

void TOtherToolsExecutor::fieldPaste(const std::string& params) {
  // One paste at a time: the clipboard read for a second press would be the first's piece.
  if (Pasting()) return;
  const TOtherToolsParams p = ReadOtherToolsParams(params);
  // The key is read from the clipboard with the rest of it, off this thread: its
  // owner may be a program that does not answer.
  if (p.Paste == TFieldPaste::KeyGroups) return paste_->AddOfClipboardText(KeyGroupsOf, true);
  if (p.Paste == TFieldPaste::DateTime) paste_->Add({FormatDateTime(AnsiToString(p.TimeFormat), now_())}, false);
}

void TOtherToolsExecutor::kill(TActionContext& context) {
  const DWORD pid = ProcessOf(GetForegroundWindow());
  if (pid == 0) return;
  // Qorn itself would end without saving its bindings and settings; the shell would
  // take the desktop and the task bar with it.
  if (pid == GetCurrentProcessId() || IsShellProcess(pid)) {
    context.Notice = text("Str.KillRefused", L"Qorn and the desktop are not ended");
    return;
  }
  const TUniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, pid));
  if (!process || !TerminateProcess(process.get(), 4)) Trace(L"the program in front could not be ended");
}

void TOtherToolsExecutor::screenshot(const std::string& params, TActionContext& context) {
  const TOtherToolsParams p = ReadOtherToolsParams(params);
  const std::unique_ptr<TBitmap> picture = CaptureScreen(p.IncludeCursor);
  const std::wstring notSaved = text("Str.ScreenshotNotSaved", L"The screenshot was not saved");
  if (!picture) {
    context.Notice = notSaved;
    return;
  }
  if (p.Folder.empty()) {
    clipboard_.Bitmap(picture->GetHandle(), [this, tell = failures_.Teller()] {
      if (!clipboard_.Put()) tell({L"ScreenshotNotOnClipboard", L"The screenshot was not put on the clipboard.", L""});
    });
    return;
  }
  if (p.Extension != "bmp" && p.Extension != "jpg") return;
  std::vector<std::uint8_t> bytes;
  try {
    if (p.Extension == "bmp") {
      bytes = picture->SaveToBytes();
    } else {
      TJPEGImage jpeg;
      jpeg.SetCompressionQuality(100);
      jpeg.Assign(picture.get());
      jpeg.Compress();
      bytes = jpeg.SaveToBytes();
    }
  } catch (...) {
    TraceCurrentException(L"the screenshot was not encoded");
    context.Notice = notSaved;
    return;
  }
  // The folder is looked at and written on a thread of its own: on a share that does
  // not answer, that takes minutes, and neither the window nor the keys after this
  // one may wait for it. What fails is told then, whether or not the key's notice shows.
  {
    std::lock_guard lock(saves_->Mutex);
    ++saves_->Running;
  }
  auto ended = [](TSaves& saves) {
    std::lock_guard lock(saves.Mutex);
    --saves.Running;
    saves.Changed.notify_all();
  };
  const bool started =
      StartDetachedWorker([saves = saves_, ended, tell = failures_.Teller(), folder = AnsiToString(p.Folder),
                           stamp = FormatDateTime(std::wstring(ScreenshotStamp), now_()),
                           extension = AnsiToString(p.Extension), bytes = std::move(bytes)] {
        const TOnExit end([&] { ended(*saves); });
        const std::wstring failed = WriteScreenshotFile(folder, stamp, extension, bytes);
        if (!failed.empty()) tell({L"ScreenshotNotSaved", L"The screenshot was not saved:", failed});
      });
  if (!started) {
    ended(*saves_);
    context.Notice = notSaved;
  }
}

}  // namespace Actions
