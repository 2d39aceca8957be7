// TVyToolButton: a windowless toolbar-style button showing image-list images for its
// normal, hot, down and disabled states, an optional caption, grouping, and a
// drop-down menu (the whole button, or a 14-pixel arrow zone beside a clicking part).
//
// Rules:
// - Grouped buttons tell their siblings through the parent, control by control.
// - A press that closes the button's own menu (within 100 ms of the menu closing, by
//   the program's clock) does not drop it again; any later press on the clicking part
//   of a split button clicks.
// - No toolbar control exists here: the toolbar settings it would take stay its own.
//   It still asks its parent for them (the messages CM_TOOLBAR_*) when it is loaded,
//   placed, renamed or told to, and a setting set on the button itself stops being taken.
#pragma once
#include "controls/extended/VyGrafx.h"
#include "vcl/ActnList.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/ImgList.h"

#include <cstdint>
#include <memory>

class TPopupMenu;

namespace Vy {

QORN_ENUM(TVyToolStyle, tsButton, tsDropDown);

// What a tool button asks its parent toolbar for, in this order.
inline constexpr unsigned CM_TOOLBAR_SHOWCAPTION = 0xB3EA;
inline constexpr unsigned CM_TOOLBAR_BUTTONLAYOUT = 0xB3EB;
inline constexpr unsigned CM_TOOLBAR_BUTTONSIZE = 0xB3EC;

class TVyToolButton : public TGraphicControl {
  QORN_CLASS(TVyToolButton, TGraphicControl)
 public:
  // The button's state, as its painting reads it.
  enum class TState { Up = 0, Disabled = 1, Down = 2, Exclusive = 3, Dropped = 4 };
  static constexpr int kArrowZone = 14;

  explicit TVyToolButton(TComponent* AOwner);
  ~TVyToolButton() override;

  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v) { FAllowAllUp = v; }
  int GetDisabledIndex() const { return FDisabledIndex; }
  void SetDisabledIndex(int v) { Look(FDisabledIndex, v); }
  int GetDownIndex() const { return FDownIndex; }
  void SetDownIndex(int v) { Look(FDownIndex, v); }
  int GetHotIndex() const { return FHotIndex; }
  void SetHotIndex(int v) { Look(FHotIndex, v); }
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v) { Look(FImageIndex, v); }
  int GetGroupIndex() const { return FGroupIndex; }
  // Always 0 on a drop-down button.
  void SetGroupIndex(int v);
  bool GetDown() const { return FDown; }
  // Only in a group; a down button stays down unless AllowAllUp.
  void SetDown(bool v);
  TPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* v);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool v) { Look(FFlat, v); }
  TCustomImageList* GetImages() const { return FImages; }
  // The button grows to hold an image.
  void SetImages(TCustomImageList* v);
  TButtonLayout GetLayout() const { return FLayout; }
  // The button's own layout from now on (UseToolbarButtonLayout off).
  void SetLayout(TButtonLayout v);
  bool GetShowCaption() const { return FShowCaption; }
  // The button's own choice from now on (UseToolbarShowCaption off).
  void SetShowCaption(bool v);
  // A size set outside loading is the button's own (UseToolbarButtonSize off).
  void SetWidth(int v);
  void SetHeight(int v);
  // Whether the layout, size and caption come from the parent toolbar; setting one
  // asks the parent again.
  bool GetUseToolbarButtonLayout() const { return FUseToolbarButtonLayout; }
  void SetUseToolbarButtonLayout(bool v);
  bool GetUseToolbarButtonSize() const { return FUseToolbarButtonSize; }
  void SetUseToolbarButtonSize(bool v);
  bool GetUseToolbarShowCaption() const { return FUseToolbarShowCaption; }
  void SetUseToolbarShowCaption(bool v);
  // Asks the parent for the three settings (CM_TOOLBAR_*, in order).
  virtual void UpdateFromToolbar();
  void SetParent(TWinControl* parent) override;
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool v) { Look(FTransparent, v); }
  TVyToolStyle GetToolStyle() const { return FToolStyle; }
  // Outside loading the button grows or shrinks by the arrow zone; GroupIndex becomes 0.
  void SetToolStyle(TVyToolStyle v);

  TState State() const { return FState; }
  bool IsMouseOver() const { return FMouseOver; }
  // Which image the button shows now (-1: none).
  int ShownImageIndex() const;
  // Shows the menu under the button; returns once it closed.
  virtual void DropDown();
  TNotifyEvent OnDropDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void CMButtonPressed(TMessage& m);
  void CMDialogChar(TMessage& m);
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);
  void CMTextChanged(TMessage& m);
  void CMEnabledChanged(TMessage& m);
  // The parent is no toolbar (none exists here): the button keeps what it has.
  void CMToolbarSetting(TMessage& m) { m.Result = 0; }

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  TControlActionLink* CreateActionLink() override;
  virtual void DoDropDown();
  TRect ImageRect();
  TRect CaptionRect(const TRect& image);

 private:
  static void Publish(TPublisher<TVyToolButton>& p);
  template <class T>
  void Look(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight(); }
  bool Pushed() const;
  void BroadcastGroup();
  void CheckHover();
  void ImagesChanged(TObject*);
  // A press in a drop-down button's menu part: drops the menu unless this press closed it.
  void PressDrop();
  bool IsDownStored() const;
  bool IsImageIndexStored() const;
  bool IsShowCaptionStored() const { return !FUseToolbarShowCaption; }
  void AskToolbar(unsigned message);

  bool FAllowAllUp = false;
  int FDisabledIndex = -1, FDownIndex = -1, FHotIndex = -1, FImageIndex = -1;
  int FGroupIndex = 0;
  bool FDown = false;
  TPopupMenu* FDropDownMenu = nullptr;  // not owned; cleared when it goes
  bool FFlat = true;
  TCustomImageList* FImages = nullptr;  // not owned; cleared when it goes
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TButtonLayout FLayout = blGlyphLeft;
  bool FShowCaption = false;
  bool FTransparent = true;
  TVyToolStyle FToolStyle = tsButton;
  bool FUseToolbarButtonLayout = true;
  bool FUseToolbarButtonSize = true;
  bool FUseToolbarShowCaption = true;

  TState FState = TState::Up;
  bool FDragging = false;
  bool FMouseOver = false;
  std::uint32_t FLastDrop = 0;
};

// Links the action's Checked to Down and its ImageIndex to ImageIndex, each while the
// button's value is the action's.
class TVyToolButtonActionLink : public TControlActionLink {
 public:
  explicit TVyToolButtonActionLink(TVyToolButton* AClient) : TControlActionLink(AClient), FButton(AClient) {}
  bool IsCheckedLinked() const override;
  bool IsImageIndexLinked() const override;
  void SetChecked(bool Value) override;
  void SetImageIndex(int Value) override;

 private:
  TVyToolButton* FButton;
};

}  // namespace Vy
