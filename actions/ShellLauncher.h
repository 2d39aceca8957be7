// A thread of its own for the shell calls of an action type (starting a program,
// opening a folder or a web address). The shell can take long (a first start loads
// half of it, a document may wait for its program's DDE answer), and the keyboard
// hook must be answered meanwhile, or the keys pressed in that time slip past
// Qorn; so the calls run there, in the order they were asked for.
#pragma once
#include <functional>
#include <memory>
#include <string>

class TShellLauncher {
 public:
  TShellLauncher();
  // Waits a little for a call under way; one that hangs in the shell is left behind.
  ~TShellLauncher();
  TShellLauncher(const TShellLauncher&) = delete;
  TShellLauncher& operator=(const TShellLauncher&) = delete;

  // work runs on the launcher's thread (a single-threaded apartment); what it
  // throws is traced under the name given, and costs only that call.
  void Post(std::wstring name, std::function<void()> work);
  // Posts as Post does, from any thread, also after this launcher went (then
  // nothing runs).
  using TPoster = std::function<void(std::wstring name, std::function<void()> work)>;
  TPoster Poster() const;
  // Returns once every call asked for so far has been made.
  void WaitIdle();

 private:
  class TThread;
  std::shared_ptr<TThread> thread_;
};
