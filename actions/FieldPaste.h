// The pastes of a text into the program in front, piece by piece, with the user's
// clipboard borrowed meanwhile and put back on every way out.
//
// Each piece is offered in the clipboard (TClipboardOffer) and pasted with Ctrl+V;
// the next step comes once the program in front has taken it, however slow it is
// (bounded: a program that takes nothing gets the user's clipboard back). A licence
// key "AAAAA-BBBBB-..." goes into the fields of a dialog: a quarter of a second
// after each paste, when the focus did not move by itself (a field that jumps on
// when full), Tab moves it; when even Tab moves nothing the paste stops there.
// A paste asked for while one runs waits its turn. The waits are timer steps on
// the program's clock, after the hook's answer: the keyboard is never held.
//
// Nothing here holds the program's thread on another program: the user's clipboard
// is read, and the text offered, on threads of their own (vcl/Clipboard.h). A
// reading that does not end within KeepBoundMs (an owner that hangs while asked for
// what it copied) is given up and the paste goes on, the user told that their
// clipboard could not be kept; so too when it cannot be given back within
// GiveBackBoundMs (a program holding the clipboard open all that time).
//
// A program that ends (a close, the end of the session) ends the paste first
// (End): it pastes nothing more and gives the clipboard back on the same terms,
// the window answering meanwhile; only then may the program go.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/FailureNotices.h"
#include "vcl/Clipboard.h"
#include "vcl/Timer.h"

class TFieldPasteRun {
 public:
  // The wait after a key for the program in front to act on it (Tab, a full field
  // handing the focus on).
  static constexpr unsigned StepMs = 250;
  // How often it looks whether the text was taken, and for how long at most.
  static constexpr unsigned PollMs = 20;
  static constexpr unsigned TakeBoundMs = 5000;
  // How long the user's clipboard may take to be read (its owner asked for what it
  // renders late), and to be given back while a program holds it open.
  static constexpr unsigned KeepBoundMs = 1000;
  static constexpr unsigned GiveBackBoundMs = 5000;
  // How long the text may take to be offered: emptying the clipboard tells its
  // owner, and the system waits some seconds (5 under wine) for one that hangs.
  static constexpr unsigned OfferBoundMs = 10000;

  // tell: where the user hears that their clipboard could not be kept (may be empty).
  explicit TFieldPasteRun(TFailureNotices::TTeller tell = nullptr);
  // Gives the clipboard back when a paste is cut short.
  ~TFieldPasteRun();
  TFieldPasteRun(const TFieldPasteRun&) = delete;
  TFieldPasteRun& operator=(const TFieldPasteRun&) = delete;

  // pieces: what to paste, in order; tabs: step on to the next field between them.
  // Starts at once when no paste runs, else after the ones before; an empty piece
  // list pastes nothing, nor does a clipboard that stays busy (traced).
  void Add(std::vector<std::wstring> pieces, bool tabs);
  // The same with the pieces made of the clipboard's text as it is when this
  // paste's turn comes, read with the rest of the user's clipboard: no text there,
  // or an owner that does not hand it over, pastes nothing and leaves the clipboard.
  using TPiecesOfText = std::function<std::vector<std::wstring>(const std::wstring& text)>;
  void AddOfClipboardText(TPiecesOfText pieces, bool tabs);
  // A paste runs or waits.
  bool Running() const { return running_ || !waiting_.empty(); }
  // The program is ending: the pastes waiting are dropped, the one under way pastes
  // nothing more, and the clipboard it borrowed is given back (tried again while a
  // program holds it open, within GiveBackBoundMs; an offer still being made is
  // let end first, within OfferBoundMs). False when nothing is under way any more;
  // else ended runs once the paste is over, from the message loop, told whether the
  // user's clipboard could not be given back (the user told so). Called again, the
  // later ended replaces the earlier.
  using TEnded = std::function<void(bool clipboardLost)>;
  bool End(TEnded ended);

 private:
  struct TPaste {
    std::vector<std::wstring> Pieces;
    bool Tabs = false;
    TPiecesOfText OfText;  // set: the pieces come from the clipboard's text
  };
  enum class TPhase { Keeping, Offering, WaitTaken, AfterTab, GivingBack };
  void startNext();
  void kept();
  void pasteCurrent();
  void offered();
  void step(TObject*);
  void afterPaste();
  void nextPiece();
  // giveBackNow: the user's clipboard is put back (not when they copied anew meanwhile).
  void finish(bool giveBackNow = true);
  void giveBack();
  // clipboardLost: the user's clipboard could not be given back.
  void done(bool clipboardLost = false);
  void tellNotKept();
  void wait(TPhase phase, unsigned ms);

  std::deque<TPaste> waiting_;
  TPaste paste_;
  std::size_t current_ = 0;
  TPhase phase_ = TPhase::WaitTaken;
  std::uint64_t pastedAt_ = 0;
  std::uint64_t givingBackSince_ = 0;
  HWND focus_ = nullptr;
  TClipboardSnapshot kept_;
  TClipboardOffer offer_;
  std::unique_ptr<TTimer> timer_;
  TFailureNotices::TTeller tell_;
  TEnded ended_;  // set while the program waits for the paste to end
  bool running_ = false;
};
