// The translated texts, as the windows below the program read them: an action page
// or a display asks for a key's text and never holds the language itself.
#pragma once
#include <string>
#include <string_view>

// A window that words some of its texts itself (a question, a caption it builds):
// told when the language changes while it is open, so that nothing of it stays in
// the language before. The window with the language list tells every open one.
class ITextsFollower {
 public:
  virtual ~ITextsFollower() = default;
  virtual void TextsChanged() = 0;
};

class ITexts {
 public:
  virtual ~ITexts() = default;
  // The text of Key; Default when the key is absent or gives no text.
  virtual std::wstring GetLngString(std::wstring_view key, std::wstring_view defaultText = {}) const = 0;
  // The text of "Msg." + Name, unchanged ("\n" and "%n" are the caller's); '' when absent.
  virtual std::wstring GetLngMessage(std::wstring_view name) const = 0;
  // True when the current language is Russian or one that falls back to it.
  virtual bool IsRusLang() const = 0;
};
