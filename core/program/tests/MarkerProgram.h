// The marker program of the tests that bind keys of a real Qorn to a program:
// programs_marker.exe, copied into the test's Qorn, appends the word it is started
// with as a line to the file that QORN_MARKER_FILE names (Qorn, and the programs it
// starts, inherit that from the test).
#pragma once
#include "core/program/tests/QornInstall.h"
#include "testing/TempDir.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <tlhelp32.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace qorn::testing {

// A path with the separators Windows writes.
inline std::string WindowsPath(const std::filesystem::path& path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// The lines of a text file, none when there is no file.
inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TMarkerProgram {
 public:
  TMarkerProgram(const TQornInstall& qorn, std::filesystem::path lines)
      : program_(qorn.Root() / "programs_marker.exe"), lines_(std::move(lines)) {
    std::filesystem::copy_file(std::filesystem::path(QORN_BINARY_DIR) / "bin" / "programs_marker.exe", program_);
    SetEnvironmentVariableW(L"QORN_MARKER_FILE", AnsiToString(WindowsPath(lines_)).c_str());
  }
  ~TMarkerProgram() { SetEnvironmentVariableW(L"QORN_MARKER_FILE", nullptr); }
  TMarkerProgram(const TMarkerProgram&) = delete;
  TMarkerProgram& operator=(const TMarkerProgram&) = delete;

  const std::filesystem::path& Program() const { return program_; }
  // The parameters of a program binding that starts it with the word.
  std::string RunParams(const std::string& word) const {
    std::string command = "\"";
    command += WindowsPath(program_);
    command += "\" ";
    command += word;
    return RunCommandParams(command);
  }
  // The words written so far, in order.
  std::vector<std::string> Lines() const { return FileLines(lines_); }
  std::size_t Runs(const std::string& word) const {
    const std::vector<std::string> lines = Lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), word));
  }

 private:
  std::filesystem::path program_;
  std::filesystem::path lines_;
};

// Whether a copy of the marker program runs now (a program Qorn starts may take the
// activation while it does; one that runs has not always written its line yet).
inline bool MarkerProgramRunning() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool running = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry))
    running = lstrcmpiW(entry.szExeFile, L"programs_marker.exe") == 0;
  CloseHandle(snapshot);
  return running;
}

}  // namespace qorn::testing
