// THeaderControl: the system's header control (a row of column sections the user
// may widen), for forms that place one over a list, and the tabbed list boxes that
// take their tab stops from it. THeaderSection is one section: its text and width.
#pragma once
#include <string>

#include "vcl/Collection.h"
#include "vcl/Controls.h"

class THeaderControl;

class THeaderSection : public TCollectionItem {
  QORN_CLASS(THeaderSection, TCollectionItem)
 public:
  explicit THeaderSection(TCollection* Collection);
  std::wstring GetText() const { return FText; }
  void SetText(const std::wstring& v);
  // The width the window shows (the user may drag it), else the stored one; kept
  // within MinWidth..MaxWidth.
  int GetWidth() const;
  void SetWidth(int v);
  int GetMinWidth() const { return FMinWidth; }
  void SetMinWidth(int v);
  int GetMaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int v);
  // The left edge: the widths of the sections before it.
  int GetLeft() const;
  std::wstring GetDisplayName() const override { return FText; }
  void Assign(const TPersistent* Source) override;

 private:
  friend class THeaderControl;
  static void Publish(TPublisher<THeaderSection>& p);
  THeaderControl* Header() const;
  std::wstring FText;
  int FWidth = 50;
  int FMinWidth = 0;
  int FMaxWidth = 10000;
};

class THeaderSections : public TCollection {
  QORN_CLASS(THeaderSections, TCollection)
 public:
  explicit THeaderSections(THeaderControl* owner);
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(int index) const { return static_cast<THeaderSection*>(TCollection::Items(index)); }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  THeaderControl* FHeader;
};

class THeaderControl : public TWinControl {
  QORN_CLASS(THeaderControl, TWinControl)
 public:
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;
  THeaderSections* GetSections() const { return FSections.get(); }
  void SetSections(THeaderSections* v) { FSections->Assign(v); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  friend class THeaderSection;
  friend class THeaderSections;
  static void Publish(TPublisher<THeaderControl>& p);
  // The window's items made again from the sections.
  void SectionsChanged();
  std::unique_ptr<THeaderSections> FSections;
};
