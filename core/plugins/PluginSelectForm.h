// The first run's plug-in chooser: every plug-in of the host's table with its
// picture, name and author, the description of the selected one, and a tick that
// switches the plug-in on or off at once (through the host, which writes
// "plugins.db").
//
// Every plug-in gets a row, in table order: one without its own picture shows
// "NoIco.png" of the plug-in folder, or a blank one when that is missing too; each
// row keeps the index of its table entry, so a tick reaches that very plug-in.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/visual/PngButtons.h"
#include "controls/visual/PngImageList.h"
#include "core/plugins/PluginHost.h"
#include "core/utils/ScreenDpi.h"
#include "vcl/CheckLst.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// One row of the chooser.
struct TPluginRow {
  std::size_t TableIndex = 0;
  std::wstring FileBase;  // the library's file name less ".dll"
  std::filesystem::path Path;
  std::wstring Name;
  std::wstring Author;   // GetAuthor, "-" when it cannot be asked
  std::wstring Version;  // GetVer, likewise
};

class TPluginSelectForm : public TForm {
  QORN_CLASS(TPluginSelectForm, TForm)
  static void Publish(TPublisher<TPluginSelectForm>& p);

 public:
  explicit TPluginSelectForm(TComponent* AOwner) : TForm(AOwner) {}

  // --- components of the form resource
  TCheckListBox* PluginsList = nullptr;
  TMemo* plugininfo = nullptr;
  Flat::TPngBitBtn* btnOK = nullptr;
  Flat::TPngImageCollection* Images = nullptr;

  // What the window works on, before it is shown: the host, whether the user's
  // interface language is of the Russian family (the caption), and whether the
  // program's language is (the descriptions). ticked runs after each tick.
  void Prepare(TPluginHost& host, bool russianInterface, bool russianLanguage, std::function<void()> ticked = {});

  const std::vector<TPluginRow>& Rows() const { return rows_; }

  // --- event handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Its close box answers it; a close another program asks for is the program's
  // (core/utils/DialogClose.h).
  void WMSysCommand(TMessage& m);
  void WMClose(TMessage& m);
  void PluginsListClick(TObject* Sender);
  void PluginsListClickCheck(TObject* Sender);
  void PluginsListDrawItem(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void PluginsListMeasureItem(TObject* Sender, int Index, int& Height);
  void btnOKClick(TObject* Sender);

  // For the screen's DPI other than the one read at creation (tests).
  static inline TScreenDpi* DpiOverride = nullptr;

 private:
  // The rows from the host's table, in its order.
  void LoadPluginsList();
  // Loads the pictures and adds a list line for each row.
  void DrawPluginList();
  void showDescription(int row);

  TPluginHost* host_ = nullptr;
  bool russianInterface_ = false;
  bool russianLanguage_ = false;
  std::function<void()> ticked_;
  std::vector<TPluginRow> rows_;
  TColor selectionColor_ = clHighlight;
  int textHeight_ = 13;
  int iconColumnWidth_ = 16;
};

// The first run's step: shows the chooser modally when the host found at least
// one plug-in; whether it was shown.
bool ChooseFirstRunPlugins(TPluginHost& host, bool russianInterface, bool russianLanguage,
                           std::function<void()> ticked = {});
