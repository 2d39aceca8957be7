// The text display: a line or a few lines of large text over everything for a
// short time, optionally with a progress bar under the text. The key road's
// notices, the popup's display route, the date and time and the player's track
// information show here; in placement mode the user drags it to its place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/extended/VyLabel.h"
#include "controls/extended/VyPrgres.h"
#include "displays/DisplayForm.h"
#include "displays/DisplayLook.h"
#include "vcl/Timer.h"

// What a call shows, and how it treats the hide clock.
enum TTextKind : std::uint8_t {
  tkPlacement = 1,  // placement mode: shown there too, no hide clock
  tkNotice = 2,     // plain text
  tkTrack = 3,      // as a notice; a change of kind lays the window out again
  tkWithBar = 4,    // the text over the bar; while shown, further calls only change the text
  tkProblem = 5,    // a problem or a key's failure: as a notice, wrapped and cut to the screen (it
                    // names a file, of any length), and shown long enough to be read (ProblemShowMs)
};

// How long a problem stays after its last call: long enough to read its text, at least
// three seconds and more for a longer text, and never less than a notice stays (the
// display time of the notices, showMs, and a second), whatever that time is set to.
std::uint64_t ProblemShowMs(std::size_t textLength, std::int32_t showMs);

class TOSDtForm : public TDisplayForm {
  QORN_CLASS(TOSDtForm, TDisplayForm)
  static void Publish(TPublisher<TOSDtForm>& p);

 public:
  explicit TOSDtForm(TComponent* AOwner) : TDisplayForm(AOwner) {}

  Vy::TVyLabel* VyLabel1 = nullptr;
  Vy::TVyProgressBar* waosd = nullptr;  // its caller sets the percent before a kind-4 call
  TTimer* Timer1 = nullptr;

  // Shows Text as Kind says (from the GUI thread).
  void showing(std::uint8_t Kind, const std::wstring& Text);
  // The look the program gives: from the next call on the display draws with it,
  // and one being placed takes it at once (as applynewsettings).
  void SetLook(const Displays::TTextDisplayLook& look);
  const Displays::TTextDisplayLook& Look() const { return look_; }
  // Font, colours, alpha and size again from the look (placement mode only).
  void applynewsettings();
  // The hide clock's tick: hides the window once the display time and a second
  // have passed since the last call that restarted the clock (a problem's reading
  // time, ProblemShowMs; since the first tick after it, when that came later than its
  // whole time).
  void Timer1Timer(TObject* Sender);

  bool IsShown() const { return shown_; }

 private:
  void ApplyLabelLook();
  void ApplyColors();
  void SetShownText(const std::wstring& text);
  void FitNoticeToScreen();
  void Layout(std::uint8_t kind, const std::wstring& text);

  Displays::TTextDisplayLook look_;
  bool shown_ = false;
  std::uint8_t lastKind_ = 0;
  bool clockRunning_ = false;
  std::uint64_t startMs_ = 0;
  std::uint64_t holdMs_ = 0;  // how long the text stays after startMs_
  bool problemUnseen_ = false;  // a problem put up, and no tick of the clock since
};

inline TOSDtForm* OSDtForm = nullptr;
