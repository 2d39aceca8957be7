// The program's own three system-wide hot keys (on/off, next and previous global
// profile): their registrations with the hot-key manager kept in step with the
// stored words, and a press turned into its actions. The keyboard hook plays no
// part, so they work while the program is off too.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/mainwindow/HotKeyRows.h"
#include "model/Settings.h"
#include "services/HotKeyManager.h"

class TGlobalHotKeys {
 public:
  struct TActions {
    std::function<void()> OnOff;
    std::function<void(int direction)> StepGlobalProfile;  // 1 next, -1 previous
    // A row's word was written into the stored words (Confirm, Clear).
    std::function<void()> Stored;
  };
  // The rows are the words of `stored`, in its order.
  TGlobalHotKeys(THotKeySettings& stored, TActions actions);
  ~TGlobalHotKeys();

  // Every registration goes, then each word is registered (each distinct word
  // once); what the system refuses is left out and traced. At start-up and after
  // the settings are read anew.
  void RegisterStoredHotKeys(const std::vector<std::uint16_t>& words);
  // Every registration goes (the program closes).
  void ClearHotKeys();

  enum class TConfirmResult { Stored, Cleared, Kept, UsedByRow, Refused };
  // OK in row `row` with `word`: an empty word clears the row; a word another row
  // holds is refused (UsedByRow, `otherRow` says which); otherwise the row's old
  // registration makes way for the new one. A word the system will not register
  // (Refused) is not stored, and the row keeps its old word and registration.
  TConfirmResult Confirm(int row, std::uint16_t word, int* otherRow = nullptr);
  // Cancel in row `row`: its word is unregistered (unless another row holds it
  // too) and becomes 0.
  void Clear(int row);

  THotKeyWords Words() const;
  // What a press of `value` does: every row that stores it acts, in row order.
  void Pressed(THotKeyValue value);
  THotKeyManager& Manager() { return *manager_; }

 private:
  std::uint16_t& word(int row);
  void store(int row, std::uint16_t w);
  void unregister(int row);

  THotKeySettings& stored_;
  TActions actions_;
  std::unique_ptr<THotKeyManager> manager_;
};
