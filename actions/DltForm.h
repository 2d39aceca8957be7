// The confirmation before the Winamp action deletes the file Winamp plays: the
// question, the file's path, "move to the recycle bin", OK and Cancel. It deletes
// nothing itself; it tells its owner which file it showed, so the file deleted is
// the one the user saw even when Winamp has moved on meanwhile.
//
// Enter and Esc are its keys only while it is the window in front (the keys of its
// buttons); typed into another program, they stay that program's.
#pragma once
#include <functional>
#include <string>

#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class ITexts;

class TDltForm : public TForm {
  QORN_CLASS(TDltForm, TForm)
 public:
  explicit TDltForm(TComponent* AOwner) : TForm(AOwner) {}

  // Shows the question (question, a line break, file) centred, topmost, in front;
  // its captions in the language of texts (null: as designed).
  void Showing(const std::wstring& file, const std::wstring& question, const ITexts* texts = nullptr);
  const std::wstring& File() const { return file_; }

  // Once, when the window closes: ok for OK, the file it showed, whether to recycle.
  // The window frees itself afterwards.
  std::function<void(bool ok, const std::wstring& file, bool recycle)> OnDone;

  TLabel* Label1 = nullptr;
  Flat::TFlatCheckBox* recycled = nullptr;
  Flat::TFlatButton* FlatSpeedButton6 = nullptr;  // OK (Enter)
  Flat::TFlatButton* FlatSpeedButton1 = nullptr;  // Cancel (Esc)

  void FlatSpeedButton6Click(TObject* Sender);
  void FlatSpeedButton1Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);

 private:
  static void Publish(TPublisher<TDltForm>& p);
  void finish(bool ok);
  int TextWidthOf(const std::wstring& text);

  std::wstring file_;
  bool done_ = false;
};
