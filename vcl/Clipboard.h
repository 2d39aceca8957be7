// The clipboard for the actions that read what the user copied, paste a text or a
// picture of their own, or borrow the clipboard for a moment and give it back.
// The clipboard is one for the whole session and another program may hold it open
// a moment: opening it is tried again briefly.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Win.h"

struct TMessage;

// The clipboard's text (CF_UNICODETEXT, which the system also makes from plain
// text); nullopt when it holds no text or stays busy.
std::optional<std::wstring> ReadClipboardText();

// Empties the clipboard and puts the text as CF_UNICODETEXT (the system offers it
// as plain text too), so the program pasting it gets this text and not a richer
// format left by the previous owner. False when the clipboard stayed busy or took
// nothing. The clipboard keeps the text afterwards.
bool WriteClipboardText(const std::wstring& text);

// Empties the clipboard and puts a copy of the bitmap (CF_BITMAP; the system offers
// it as a device-independent bitmap too). The caller keeps its own bitmap.
bool WriteClipboardBitmap(HBITMAP bitmap);

// A text lent to the program in front for one paste. It is offered, not put
// (delayed rendering): the system asks this offer's own window for it the moment a
// program takes it, so the lender knows when it was taken and can give the user's
// clipboard back then, however slow that program is. The window answers on the
// thread that made the offer, which must go on handling messages meanwhile.
class TClipboardOffer {
 public:
  TClipboardOffer();
  ~TClipboardOffer();
  TClipboardOffer(const TClipboardOffer&) = delete;
  TClipboardOffer& operator=(const TClipboardOffer&) = delete;

  // Empties the clipboard and offers the text as CF_UNICODETEXT (the system makes
  // plain text of it too); false when the clipboard stayed busy.
  bool Offer(std::wstring text);
  // The program in front took the text since the offer (a read through a window of
  // another program, a clipboard watcher's, does not count; a read with no window
  // cannot be told apart and does).
  bool Taken() const { return taken_; }
  // Something else emptied the clipboard since the offer (the user, or a program,
  // copied anew): what is in it now is theirs.
  bool Replaced() const { return replaced_; }

 private:
  void handle(TMessage& message);
  HWND wnd_ = nullptr;
  std::wstring text_;
  bool offered_ = false;
  bool taken_ = false;
  bool replaced_ = false;
};

// Everything the clipboard holds at one moment, every format the system hands out
// as memory or as a picture, to be put back after an action borrowed the clipboard.
class TClipboardSnapshot {
 public:
  // Reads the clipboard now; false when it stayed busy (nothing was kept).
  bool Take();
  // Puts back what Take read (an empty clipboard too); false when it stayed busy.
  bool Restore() const;
  bool Taken() const { return taken_; }
  std::size_t FormatCount() const { return formats_.size(); }

 private:
  struct TFormat {
    UINT Id = 0;
    std::vector<std::uint8_t> Bytes;  // memory formats and enhanced metafiles
  };
  std::vector<TFormat> formats_;
  bool taken_ = false;
};
