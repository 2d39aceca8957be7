// The first run's language chooser: a small modal window that lists the language
// files with their flags, names, translator and version lines, the user's own
// language first and selected.
//
// A language whose flag picture is missing gets no row; every row keeps the index
// of its language, so the answer is that row's language and never its neighbour's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "controls/visual/PngButtons.h"
#include "controls/visual/PngImageList.h"
#include "core/language/FirstRunLanguage.h"
#include "core/utils/ScreenDpi.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TLngSelectForm : public TForm {
  QORN_CLASS(TLngSelectForm, TForm)
  static void Publish(TPublisher<TLngSelectForm>& p);

 public:
  explicit TLngSelectForm(TComponent* AOwner) : TForm(AOwner) {}

  // --- components of the form resource
  TListBox* LbxImages = nullptr;
  Flat::TPngBitBtn* btnOK = nullptr;
  Flat::TPngImageCollection* Images = nullptr;

  // What the window lists, before it is shown: the languages (the window puts the
  // user's first), the user's interface language and whether it is of the Russian
  // family.
  void Prepare(std::vector<TLanguageCandidate> languages, std::int32_t uiLanguageId, bool russianInterface);
  // The languages in the order the window put them.
  const std::vector<TLanguageCandidate>& Languages() const { return languages_; }
  // The language of a row (an index of Languages()); none outside the rows.
  std::optional<std::size_t> LanguageOfRow(int row) const;
  int RowCount() const { return static_cast<int>(rowLanguage_.size()); }
  // The language of the row a modal result names (the row's index + 1).
  std::optional<std::size_t> LanguageOfResult(TModalResult result) const { return LanguageOfRow(result - 1); }

  // --- event handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Its close box answers it; a close another program asks for is the program's
  // (core/utils/DialogClose.h).
  void WMSysCommand(TMessage& m);
  void WMClose(TMessage& m);
  void FormResize(TObject* Sender);
  void LbxImagesDrawItem(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void LbxImagesMeasureItem(TObject* Sender, int Index, int& Height);
  void LbxImagesEnter(TObject* Sender);
  void LbxImagesExit(TObject* Sender);
  void btnOKClick(TObject* Sender);

  // For the screen's DPI other than the one read at creation (tests).
  static inline TScreenDpi* DpiOverride = nullptr;

 private:
  // Orders the languages, loads the flags and adds a row for each one that has its flag.
  void DrawLngList();
  TModalResult SelectedResult() const { return LbxImages->GetItemIndex() + 1; }

  std::vector<TLanguageCandidate> languages_;
  std::int32_t uiLanguageId_ = 0;
  bool russianInterface_ = false;
  std::vector<std::size_t> rowLanguage_;  // row -> index of languages_
  TColor selectionColor_ = clHighlight;
  TColor focusColor_ = clHighlight;
  int flagColumnWidth_ = 0;
  int textHeight_ = 13;
};

// The language a first run takes from the files of the language folder: the one
// the user picks in the chooser (shown modally), or when no language has a flag to
// show, the one the chooser would have put first; "Russian" without any file.
std::wstring ChooseFirstRunLanguage(const std::filesystem::path& langFolder, std::int32_t uiLanguageId,
                                    bool russianInterface);
