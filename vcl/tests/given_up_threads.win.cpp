// A thread nobody waits for may outlive the program's main (vcl/Thread.h): the
// program ends cleanly while it still runs, and what it touches of the statics,
// the trace and the queue of Synchronize, is still there for it when it traces
// and asks after main returned, while the run-time destroys the other statics.
#include <gtest/gtest.h>

#include "testing/TempDir.h"
#include "testing/WinTesting.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(GivenUpThreads, AThreadTracingAfterMainReturnedFindsTheTraceAndTheProgramEndsCleanly) {
  qorn::testing::TempDir dir{"given_up_thread"};
  const fs::path trace = dir / "a trace file with a name long enough to be on the heap.log";
  const fs::path report = dir / "report.txt";
  qorn::testing::Process tool(fs::path(QORN_BINARY_DIR) / "bin" / "given_up_thread.exe",
                              L"\"" + trace.wstring() + L"\" \"" + report.wstring() + L"\"", dir.path());
  EXPECT_EQ(tool.wait(30s), 0) << "the program did not end cleanly";
  EXPECT_EQ(qorn::testing::ReadFileBytes(report), "");
  EXPECT_EQ(qorn::testing::ReadFileBytes(trace),
            "Qorn: main runs\n"
            "Qorn: the thread runs\n"
            "Qorn: main returns\n"
            "Qorn: the thread traces after main returned\n");
}

}  // namespace
