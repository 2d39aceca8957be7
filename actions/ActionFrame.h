// The base of every action settings page (the page of one action type beside the
// key list). The main window makes the frame through its catalogue row when the
// page opens, hands it the program's services (Use) and the binding access of the
// key list (Attach), calls check(), and frees the frame when another page is
// chosen: a frame keeps no binding data of its own between openings. The action
// itself runs from its executor (actions/ActionExecutors.h) whether or not the
// frame exists.
#pragma once
#include <cstdint>

#include "actions/ActionServices.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "model/IBindingAccess.h"
#include "vcl/Forms.h"

class TActionFrame : public TFrame {
  QORN_CLASS(TActionFrame, TFrame)
 public:
  explicit TActionFrame(TComponent* AOwner) : TFrame(AOwner) {}

  // Before check(): what the program lends the page (mixer, process list, timers,
  // settings lists, texts). A page that needs none of it keeps the default.
  virtual void Use(const TActionServices& services) { (void)services; }
  // Before check(): the binding the page reads and changes (never null afterwards).
  void Attach(IBindingAccess& bindings) { bindings_ = &bindings; }
  // Shows the selected binding: selects the control of its sub-action when its code
  // is one of this page's, and fills the parameter controls without writing back.
  virtual void check() {}
  // The caption of a page that shows no settings of its own (the group bar's text).
  virtual void SetPageCaption(const std::wstring& caption) { (void)caption; }

  // The option buttons of the pages, by their kind (the .form names these two): the
  // button of a sub-action carries its action code in its Tag, the button of a
  // parameter's value that value.
  void ActionCodeClick(TObject* Sender);
  void ParamOptionClick(TObject* Sender);

 protected:
  IBindingAccess& Bindings() const { return *bindings_; }
  // A button of the page was clicked (checked or not: the page decides what that means).
  virtual void ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
    (void)button;
    (void)code;
  }
  virtual void ParamOptionClicked(Flat::TFlatRadioButton& button, int value) {
    (void)button;
    (void)value;
  }

 private:
  static void Publish(TPublisher<TActionFrame>& p);
  IBindingAccess* bindings_ = nullptr;
};
