// What the three settings page frames (program, displays, popup and skins) share:
// every option control's event, by its kind, goes to the page's rules
// (SettingsPages.h), made over the frame's own controls when the frame gets the
// program's services.
//
// A page of the main window is a frame with its own .form, fields, handlers and
// Publish (PluginsFrame.h says how it is made and given the program's services).
#pragma once
#include <memory>

#include "core/mainwindow/PageServices.h"
#include "core/mainwindow/SettingsPages.h"
#include "vcl/Forms.h"

class TSettingsFrame : public TFrame {
  QORN_CLASS(TSettingsFrame, TFrame)
 public:
  explicit TSettingsFrame(TComponent* AOwner);
  ~TSettingsFrame() override;

  // The program's services (Settings is required: its records are the ones written).
  virtual void Use(const TPageServices& services);
  // The stored records into the controls; a first run keeps some designed states.
  virtual void ApplyStoredSettings(bool firstRun);
  // After a translation: the texts that show a state, set from it again.
  virtual void ShowStateTexts();

  // The option controls' events, by their kind (the .form names these three).
  void OptionClick(TObject* Sender);
  void OptionChange(TObject* Sender);
  void OptionScroll(TObject* Sender, int ScrollPos);

 protected:
  const TPageServices& Services() const { return services_; }
  // Null before Use.
  TSettingsPages* Options() { return options_.get(); }

 private:
  static void Publish(TPublisher<TSettingsFrame>& p);
  TPageServices services_;
  std::unique_ptr<TSettingsPages> options_;
};
