// The clipboard for the actions that read what the user copied, paste a text or a
// picture of their own, or borrow the clipboard for a moment and give it back.
// The clipboard is one for the whole session and another program may hold it open
// a moment: opening it is tried again briefly.
//
// Whatever asks the clipboard's owner (reading a format it renders only when asked,
// emptying the clipboard, which tells it) waits for that program, and a program
// that hangs would hold the asker: a lent text is offered and the user's clipboard
// read on a thread of their own. The asker waits a moment for the end (most such
// work takes a millisecond, and so keeps its place among what the asker does
// next), answering messages sent to it meanwhile, which do not lengthen that
// moment; past it, it hears of the end by a message, on its own thread, going on
// with its messages meanwhile. Such a thread given up is left behind: it shares
// nothing but its own record with the asker (and the puts' order, which is never
// destroyed: it may still be at it when the program ends, vcl/Thread.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Win.h"

struct TMessage;
// What a thread of clipboard work shares with its asker.
struct TClipboardWork;

// The functions wait for the clipboard's owner on the caller's thread: a window's
// thread reads through TClipboardSnapshot and puts through TClipboardPut instead.
//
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

// The same puts, for a program's window: made on a thread of their own, since
// emptying the clipboard tells its owner, and the system waits for one that hangs
// (5 s under wine). done runs on this thread once that put ended, Put() saying
// then whether it took; a put asked for while others are under way does not give
// them up: each is told. The puts of the whole process are made in the order
// asked, each after the one before has ended, so the newest is the one the
// clipboard keeps; one that still waits for the owner after some seconds is gone
// ahead of, and puts nothing any more (its done tells it did not take). GiveUp and
// the end of this object leave the puts under way to go on alone, untold.
class TClipboardPut {
 public:
  TClipboardPut();
  ~TClipboardPut();
  TClipboardPut(const TClipboardPut&) = delete;
  TClipboardPut& operator=(const TClipboardPut&) = delete;

  void Text(std::wstring text, std::function<void()> done);
  // The caller keeps its own bitmap: a copy is made at once.
  void Bitmap(HBITMAP bitmap, std::function<void()> done);
  // No done of the puts under way will run.
  void GiveUp();
  bool Putting() const { return !puts_.empty(); }
  // Whether the put whose done runs (or ran last) took.
  bool Put() const { return put_; }

 private:
  // put: puts, asking wanted (in the open clipboard) whether it may still.
  void start(std::function<bool(const std::function<bool()>& wanted)> put, std::function<void()> done);
  void handle(TMessage& message);
  struct TPending {
    std::shared_ptr<TClipboardWork> Work;
    std::function<void()> Done;
  };
  HWND wnd_ = nullptr;
  std::vector<TPending> puts_;  // in the order asked
  bool put_ = false;
};

// A text lent to the program in front for one paste. It is offered, not put
// (delayed rendering): the system asks this offer's own window for it the moment a
// program takes it, so the lender knows when it was taken and can give the user's
// clipboard back then, however slow that program is. The window answers on the
// thread that made the offer, which must go on handling messages meanwhile.
class TClipboardOffer {
 public:
  TClipboardOffer();
  // An offer still being made is given up.
  ~TClipboardOffer();
  TClipboardOffer(const TClipboardOffer&) = delete;
  TClipboardOffer& operator=(const TClipboardOffer&) = delete;

  // Empties the clipboard and offers the text as CF_UNICODETEXT (the system makes
  // plain text of it too), on a thread of its own: emptying it tells the owner,
  // which the system waits for (some seconds for one that hangs). done runs on
  // this thread once the offer stands or failed (Offered() says which), unless it
  // was given up first (Withdraw, another Offer): before Offer returns when that
  // came at once, else later from the message loop.
  void Offer(std::wstring text, std::function<void()> done);
  // Gives up an offer still being made: done will not run.
  void Withdraw();
  // The text is in the clipboard, offered by this window (false when the
  // clipboard stayed busy).
  bool Offered() const { return offered_ && !making_; }
  // The window that owns the clipboard while the text is offered.
  HWND Window() const { return wnd_; }
  // The program in front took the text since the offer (a read through a window of
  // another program, a clipboard watcher's, does not count; a read with no window
  // cannot be told apart and does).
  bool Taken() const { return taken_; }
  // Something else emptied the clipboard since the offer (the user, or a program,
  // copied anew): what is in it now is theirs.
  bool Replaced() const { return replaced_; }

 private:
  void handle(TMessage& message);
  void ended();
  HWND wnd_ = nullptr;
  std::wstring text_;
  std::shared_ptr<TClipboardWork> work_;
  std::function<void()> done_;
  bool making_ = false;   // its thread is still at it
  bool offered_ = false;  // the text may be handed out
  bool taken_ = false;
  bool replaced_ = false;
};

// Everything the clipboard holds at one moment, every format the system hands out
// as memory or as a picture, to be put back after an action borrowed the clipboard.
// The reading is on a thread of its own: an owner that renders a format only when
// asked is asked there, and one that hangs holds that thread alone until the
// reader gives it up.
class TClipboardSnapshot {
 public:
  TClipboardSnapshot();
  // A reading still under way is given up.
  ~TClipboardSnapshot();
  TClipboardSnapshot(const TClipboardSnapshot&) = delete;
  TClipboardSnapshot& operator=(const TClipboardSnapshot&) = delete;

  // What a reading keeps: every format, or the text alone (all a reader of the
  // copied text needs; its owner is then asked for nothing else).
  enum class TKeep { Everything, Text };
  // Reads the clipboard as it is now; done runs on this thread once read (Taken()
  // says whether it was: false when it stayed busy), unless given up first: before
  // Take returns when the reading came at once, else later from the message loop.
  void Take(std::function<void()> done, TKeep keep = TKeep::Everything);
  // Stops waiting for a reading under way: nothing is kept, done will not run, and
  // the clipboard the reading holds open (waiting on its owner) is taken back from
  // it, so that the clipboard can be opened again at once.
  void GiveUp();
  bool Reading() const { return work_ != nullptr; }

  enum class TPutBack { Done, Busy, Replaced, NothingKept };
  // Puts back what Take read (an empty clipboard too), in one try that never waits:
  // Busy while another program holds the clipboard open (try again later).
  // lender: the window that lent the clipboard meanwhile; when it no longer owns
  // the clipboard, someone copied anew and that stays (Replaced).
  TPutBack Restore(HWND lender = nullptr) const;
  bool Taken() const { return taken_; }
  std::size_t FormatCount() const { return formats_.size(); }
  // The text kept (CF_UNICODETEXT, which the system also makes from plain text);
  // nullopt when none was.
  std::optional<std::wstring> Text() const;

  struct TFormat {
    UINT Id = 0;
    std::vector<std::uint8_t> Bytes;  // memory formats and enhanced metafiles
  };

 private:
  void handle(TMessage& message);
  void ended();
  HWND wnd_ = nullptr;
  std::shared_ptr<TClipboardWork> work_;
  std::function<void()> done_;
  std::vector<TFormat> formats_;
  bool taken_ = false;
};
