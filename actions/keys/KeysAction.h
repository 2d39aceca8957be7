// The executor of the keys-and-layouts family (codes 121-125): presses a key with
// its modifiers, sends one to a named window, and switches the keyboard layout of
// the program in front; 123-125 name the layout now active in the notice.
//
// Keys to a window are posted, and a layout request waits at most a short limit
// for a hung program: the thread that runs this also answers the keyboard hook.
#pragma once
#include "actions/ActionExecutors.h"
#include "actions/keys/KeysCommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The system's keyboard layouts as code 123-125 use them; tests record, since wine
// has one layout and stubs the loading.
class IKeyboardLayouts {
 public:
  using THkl = std::uintptr_t;
  virtual ~IKeyboardLayouts() = default;
  virtual std::vector<THkl> Installed() = 0;
  // Loads and activates a layout by its name ("00000419"); 0 when it failed.
  virtual THkl Load(const std::string& name) = 0;
  virtual void Unload(THkl layout) = 0;
  // The layout of the thread of the window in front.
  virtual THkl ActiveInFront() = 0;
  // Asks the window in front to switch to layout (1: the next one), waiting a
  // short limit at most.
  virtual void RequestInFront(THkl layout) = 0;
  // The language name of a layout ("English (United States)"), empty if unknown.
  virtual std::wstring LanguageName(THkl layout) = 0;
};

IKeyboardLayouts& SystemKeyboardLayouts();

// Every language the system names (locale ids 1000-32768), one line each, sorted
// by name, with its id: the list of code 124's page.
struct TLanguageEntry {
  std::wstring Name;
  std::uint32_t LocaleId;
};
std::vector<TLanguageEntry> FullLanguageList();

class TKeysExecutor : public IActionExecutor {
 public:
  explicit TKeysExecutor(IKeyboardLayouts& layouts) : layouts_(layouts) {}

  void Execute(int subCode, int held, TActionContext& context) override;

  bool TemporaryLoaded() const { return temporary_ != 0; }

 private:
  void toggleTemporary(std::uint32_t localeId);
  void noticeActiveLayout(TActionContext& context);

  IKeyboardLayouts& layouts_;
  IKeyboardLayouts::THkl temporary_ = 0;   // loaded by code 124 and not there before
  bool temporaryAdded_ = false;            // it was not installed before: unload it
  IKeyboardLayouts::THkl before_ = 0;      // active in front before it was loaded
};
