// The volume display: the output volume as a segmented gradient bar for a short
// time after a volume key. Size, place, colours, segments, opacity and frame come
// from its look; in placement mode the user drags and sizes it, and the place the
// user chose goes to whoever keeps it (OnPlaced).
#pragma once
#include <cstdint>
#include <functional>

#include "controls/visual/GlProgress.h"
#include "displays/DisplayForm.h"
#include "displays/DisplayLook.h"
#include "vcl/Timer.h"

class TOSDvForm : public TDisplayForm {
  QORN_CLASS(TOSDvForm, TDisplayForm)
  static void Publish(TPublisher<TOSDvForm>& p);

 public:
  explicit TOSDvForm(TComponent* AOwner) : TDisplayForm(AOwner) {}

  Flat::TglProgress* level = nullptr;  // the caller sets its percent after showw
  TTimer* Timer1 = nullptr;

  // Shows the display and restarts its clock; nothing in placement mode.
  void showw();
  // A volume key's display: showw, then the bar at percent (0..100). While the user
  // places the display it stays as placed, at 100 %.
  void ShowLevel(int percent);
  // Lays the window out from its look and shows it.
  void formsh();
  // The look the program gives: from the next show on the display draws with it,
  // and one being placed takes its bar at once (as applynewsettings).
  void SetLook(const Displays::TVolumeDisplayLook& look);
  const Displays::TVolumeDisplayLook& Look() const { return look_; }
  // Gap, segment width, opacity and colours again from the look (placement mode only).
  void applynewsettings();
  // Placement mode: entering shows the display at 100 %, framed and sizeable;
  // leaving keeps where its client area is and how large, tells OnPlaced, and
  // hides it.
  void BeginPlacement();
  void EndPlacement();
  void Timer1Timer(TObject* Sender);

  // Told the place the user chose (the program stores it in the settings).
  std::function<void(const Displays::TVolumePlace&)> OnPlaced;

 private:
  void ApplyBarSettings();
  Displays::TVolumeDisplayLook look_;
  std::uint64_t startMs_ = 0;
};

inline TOSDvForm* OSDvForm = nullptr;
