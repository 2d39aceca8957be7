// A popup skin at work: the skin read from its folder, its picture stretched to
// the popup's size and recoloured, the popup's texts drawn into it, and the
// window of per-pixel alpha that shows it over the (then invisible) popup.
// The skin in use is read on a worker at start (Request), so that no key waits for
// a file or a decode: until it is ready, popups show plain. A skin the user picks
// in the settings is read there and then (Load). A skin that cannot be drawn is
// refused once: with a message box where the user picked it, through Tell (a
// notice that takes no focus) otherwise; the popup then shows plain.
#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "displays/DisplayForm.h"
#include "displays/SkinFolder.h"
#include "vcl/PixelBuffer.h"

class TCanvas;

// The window the skin shows in: a display, layered, painted only through
// UpdateLayeredWindow.
class TPopupSkinWindow : public TDisplayForm {
  QORN_CLASS(TPopupSkinWindow, TDisplayForm)
 public:
  explicit TPopupSkinWindow(TComponent* AOwner) : TDisplayForm(AOwner) {}

 protected:
  void CreateParams(TCreateParams& params) override;
};

// One text drawn into the skin: plain single-line text, or (Body) tagged text
// the body label paints.
struct TSkinText {
  std::wstring Text;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TPopupSkin {
 public:
  TPopupSkin();
  ~TPopupSkin();

  // Reads the skin of Folder (ending in a backslash) now unless it is the one read
  // or asked for last; true when it can be drawn. A refused skin is told in a box.
  bool Load(const std::wstring& folder);
  // Called on the worker once it has read its skin, with the number of that read
  // (it posts to the window thread, which then calls Arrived with it).
  using TReadDone = std::function<void(unsigned read)>;
  // Starts reading the skin of Folder on a worker unless it is the one read or
  // asked for last.
  void Request(const std::wstring& folder, TReadDone done);
  // The skin of Folder if it has been read (taking the worker's result; a refusal is
  // told through Tell), else starts reading it; true when it can be drawn now. Never waits.
  bool Ready(const std::wstring& folder, TReadDone done);
  // The worker of `read` said it has read its skin: its result is taken (a refusal
  // told through Tell) if that read is still the one asked for last. The worker
  // says so just before it hands the result over, so this waits that moment rather
  // than leave the result untaken until the next popup asks; never for a read.
  void Arrived(unsigned read);
  // The language's message of a name ('' when it has none), for the refusal of a skin.
  std::function<std::wstring(const std::wstring& name)> Message;
  bool Usable() const { return skin_.Usable(); }
  // A read on the worker has not been taken yet.
  bool BeingRead() const { return reading_.valid(); }
  // How a refusal found off the user's choice is told (default: the trace only).
  std::function<void(const std::wstring& problem)> Tell;
  const Displays::TSkinConfig& Config() const { return skin_.Config; }

  // The clean background for a popup of that size with the saturation and hue
  // settings (stored values: 100 and 90 leave the picture as it is).
  void Prepare(int width, int height, int storedSaturation, int storedHue);
  // The background again, then each text with its font (the body through paint).
  // Drawn text is opaque.
  void DrawTexts(const std::function<void(TCanvas& canvas)>& paint);
  // Shows the working picture in the skin window at that place, with the alpha.
  void Blend(int left, int top, int alpha);
  void Show();
  void Hide();
  TPopupSkinWindow* Window() const { return window_.get(); }
  const PixelBuffer& Working() const { return working_; }

 private:
  void Take(Displays::TSkinFolder skin, bool inBox);

  std::wstring folder_;
  bool tried_ = false;
  unsigned reads_ = 0;  // the number of the read asked for last
  std::future<Displays::TSkinFolder> reading_;
  std::vector<std::future<Displays::TSkinFolder>> stale_;
  Displays::TSkinFolder skin_;
  PixelBuffer clean_;
  PixelBuffer working_;
  std::unique_ptr<TPopupSkinWindow> window_;
};
