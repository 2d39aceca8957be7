// The profile manager page's host on the keys page, made of the program's page
// services. The keys page owns the Save button of the key list and the panel the
// frame sits in: it hands in what turns that button off and what closes the page.
#pragma once
#include <functional>

#include "core/language/Language.h"
#include "core/mainwindow/FrameProfile.h"
#include "core/mainwindow/PageServices.h"

class TProfilePageHost final : public IProfileFrameHost {
 public:
  TProfilePageHost(const TPageServices& services, std::function<void()> editListSaved, std::function<void()> closePage)
      : services_(services), editListSaved_(std::move(editListSaved)), closePage_(std::move(closePage)) {}

  TProfileStore& ProfileStore() override { return *services_.Profiles; }
  const TLanguage& Language() override { return *services_.Language; }
  // The per-program profiles are read again (the key road keeps them in memory),
  // and the key engine hears that the bindings changed.
  void ProfilesChanged() override {
    if (services_.ProgramProfilesChanged) services_.ProgramProfilesChanged();
  }
  void EditListSaved() override {
    if (editListSaved_) editListSaved_();
  }
  void ClosePage() override {
    if (closePage_) closePage_();
  }

 private:
  TPageServices services_;
  std::function<void()> editListSaved_;
  std::function<void()> closePage_;
};
