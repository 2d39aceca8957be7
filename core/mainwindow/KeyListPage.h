// The key list of the main window's keys page: the list box "keys" with its
// buttons, context menu, "switched off" box and table view. It shows the edit list
// (one line per binding, line index = edit-list index) and carries out the user's
// edits through TKeyListEditing; the capture dialog asks for keys and names.
// Delete and Edit act on the binding the user sees selected: in the list, or in the
// table while it shows the edited profile; never while a page or the table of
// another profile covers the list.
//
// Unsaved edits live in the edit list and the modified flag until Save (or the
// close) writes them: no page change, repaint or profile switch touches them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/keys/KeyLookup.h"
#include "core/mainwindow/KeyListEditing.h"
#include "core/mainwindow/KeysPageWindow.h"
#include "core/mainwindow/PageServices.h"
#include "core/settings/ProfilesKeyList.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

class TKeysFrame;
struct TMainSettings;

class TKeyListPage final : public IKeyListView {
 public:
  // The controls are the frame's; the tables, profiles and language the services'.
  TKeyListPage(TKeysFrame& frame, IKeysPageWindow& window, const TPageServices& services);

  // --- IKeyListView (the profile code fills the list)
  void Clear() override;
  void Add(std::string_view name) override;
  int ItemIndex() const override;
  void EnableListButton() override;
  void EnableSaveButton() override;

  // --- the user's operations
  void Add();
  void Delete();
  void Edit();
  void Save();
  // The table view of the active global profile on or off, as the toggle shows.
  void ShowTable(bool on);
  void RefreshTableIfShown();
  // The table's row clicked: the list follows it (while the table shows the edited
  // profile), and the table takes the focus.
  void SelectTableRow();
  // The table's selection changed (a click, a key): the list and the buttons follow it.
  void TableSelectionChanged();
  void SetDisabledFromBox();
  // Action pictures before the names (N16), stored in the settings.
  void ShowActionIcons(bool on);
  void DrawItem(int index, const TRect& rect);
  void ContextPopup(TPoint at);
  void MenuPopup();

  // --- dragging to reorder
  // The line pressed is the one dragged (the list box moves its selection with the pointer).
  void MouseDown(TMouseButton button, int x, int y);
  void MouseMove();
  void MouseUp();
  bool AcceptsDrop(TObject* source) const;
  void Drop(int x, int y);

  // After a selection: the buttons follow it. Returns the selected binding's index,
  // -1 for none.
  int SelectionChanged();
  // The box "switched off" shows the binding without writing it back.
  void ShowDisabled(bool disabled);
  // The edit list was replaced with the bindings of another profile.
  void Changed();
  // The buttons follow the selection, and whether the list shows: the profile or
  // history page over it leaves nothing to delete or edit that the user cannot see.
  void UpdateButtons();

  TKeyListEditing& Editing() { return editing_; }
  // The key for a new binding, captured through the dialog's key page; nothing when
  // the user cancelled (Esc, the close box) or the window closed meanwhile.
  std::optional<TKeyEvent> CaptureNewKey();

 private:
  // The selected binding, -1 for none.
  int Selected() const;
  // The list is not covered by the profile or history page.
  bool ListShown() const;
  // The table of the active profile is shown over the list.
  bool TableShown() const;
  // The binding of the table's selected row: -1 for none, or while the table shows
  // another profile than the edited one.
  int TableRow() const;
  // The selected binding the user sees, in the list or the table: -1 for none, or
  // while the list is covered by a page or by the table of another profile.
  int SelectedShown() const;
  // The line over the table: the profile it shows, and the one the list edits.
  std::wstring TableCaptionText() const;
  void Select(int index);
  void MarkModified();
  // The program's options the list follows (the settings store's records).
  const TMainSettings& Options() const;
  bool SideAgnostic() const;
  std::wstring KeyText(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers,
                       std::string_view pluginKey) const;
  // "AlreadyAdded" or "MaxAdded", as an information box.
  void Tell(const wchar_t* message) const;
  // The text as the profile stores it, cut to its room; nothing when the system's
  // code page cannot hold its letters.
  static std::optional<std::string> StorableText(const std::wstring& text, std::size_t capacity);
  void TellNotStorable(const std::wstring& text) const;
  std::wstring ActionText(const TKeyRecord& r) const;

  TKeysFrame& frame_;
  IKeysPageWindow& window_;
  TPageServices services_;
  TKeyListEditing editing_;
  TKeyTable& liveGlobal_;
  bool dragging_ = false;
  int dragSource_ = -1;
  bool fillingBox_ = false;
  bool fillingTable_ = false;  // the table's own selections while it is filled are no user's
};
