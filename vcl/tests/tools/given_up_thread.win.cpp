// A program that gives up a thread, as Qorn gives up one waiting on an owner or a
// share that does not answer, and ends while that thread still runs: the thread
// traces and asks for a Synchronize after main returned, while the run-time
// destroys the statics, and the program must end cleanly all the same.
//   given_up_thread.exe TRACE REPORT
// TRACE is the trace file (vcl/Trace.h); REPORT gets the line "the trace was
// destroyed under the thread" when the thread finds the trace's sink destroyed as
// it traces (the trace's state was). The exit code is 0 unless something failed.
// test-tool: no-console
#include "vcl/Thread.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

#include <shellapi.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Plain data only: nothing here is destroyed at the end.
HANDLE g_running = nullptr;      // the given-up thread runs
HANDLE g_staticsGone = nullptr;  // the statics made in main are destroyed
HANDLE g_traced = nullptr;       // the thread traced after that
bool g_sinkDestroyed = false;
wchar_t g_report[1024] = {};

void Report(const char* line) {
  HANDLE file = CreateFileW(g_report, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  CloseHandle(file);
}

// Held by the trace's sink alone once it is set: destroyed with it.
struct TSinkWitness {
  ~TSinkWitness() { g_sinkDestroyed = true; }
};

// Made before main, so destroyed after every static that main makes (the trace's
// state, the queue of Synchronize): then the given-up thread is let go on, and
// given a moment to trace.
struct TLastToGo {
  TLastToGo() {
    g_running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_staticsGone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_traced = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~TLastToGo() {
    SetEvent(g_staticsGone);
    WaitForSingleObject(g_traced, 10000);
    // The Synchronize after it is asked for by a message posted to this thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_POSTMESSAGE);
  }
} g_lastToGo;

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 2;
  wcsncpy(g_report, argv[2], std::size(g_report) - 1);
  SetTraceFile(argv[1]);
  SetTraceSink([witness = std::make_shared<TSinkWitness>()](std::wstring_view) {
    if (g_sinkDestroyed) Report("the trace was destroyed under the thread\n");
  });
  LocalFree(argv);
  Trace(L"main runs");
  // The queue of Synchronize belongs to this thread.
  TThread::IsMainThread();

  const bool started = StartDetachedWorker([] {
    Trace(L"the thread runs");
    SetEvent(g_running);
    WaitForSingleObject(g_staticsGone, INFINITE);
    Trace(L"the thread traces after main returned");
    SetEvent(g_traced);
    // Nobody serves it any more: it waits until the process ends.
    TThread::Synchronize([] {});
  });
  if (!started || WaitForSingleObject(g_running, 10000) != WAIT_OBJECT_0) return 3;
  Trace(L"main returns");
  return 0;
}
