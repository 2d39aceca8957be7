// The keys page alone, without the main window: a window of the test holds the
// frame, the program is started on it (no keyboard hook: the test hands the engine
// its keys), and the capture dialog shows over that window. The group bar opens one
// page per item, a selected binding opens the page of its action, keys are added,
// renamed, reordered, switched off and deleted through the capture dialog, and no
// edit is lost before it is saved.
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionFrames.h"
#include "actions/audiocd/AudioCdFrame.h"
#include "actions/brightness/BrightnessFrame.h"
#include "actions/cursor/CursorFrame.h"
#include "actions/documents/DocumentsFrame.h"
#include "actions/folders/FoldersFrame.h"
#include "actions/keys/KeysLayoutsFrame.h"
#include "actions/macros/MacrosFrame.h"
#include "actions/mediaplayer/MediaPlayerFrame.h"
#include "actions/power/PowerFrame.h"
#include "actions/programs/ProgramsFrame.h"
#include "actions/scroll/ScrollFrame.h"
#include "actions/volume/VolumeFrame.h"
#include "actions/wallpaper/WallpaperFrame.h"
#include "actions/web/WebFrame.h"
#include "actions/winamp/WinampFrame.h"
#include "actions/windows/WindowsFrame.h"
#include "core/keys/KeyNames.h"
#include "core/mainwindow/ActionPages.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/mainwindow/tests/KeysFrameStand.h"
#include "core/mainwindow/tests/KeysPageDriver.h"
#include "core/settings/SettingsFolder.h"
#include "model/Settings.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/TempDir.h"
#include "vcl/FormResources.h"

using namespace Actions;

namespace {

using namespace std::chrono_literals;

struct KeysFrameAlone : ::testing::Test, qorn::testing::TKeysPageDriver {
  qorn::testing::TempDir dir{"keysframe"};
  qorn::testing::TRecordedMessages boxes;
  TDialogServiceOverride boxesOverride{boxes};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  std::unique_ptr<qorn::testing::TKeysFrameStand> window;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    Open();
  }
  void TearDown() override {
    StopDriving();
    window.reset();
    program.reset();
    SettingsFolder.clear();
    ProfileModified = 0;
  }
  void Open() {
    program = std::make_unique<TQornProgram>();  // a fresh program for each start
    window = std::make_unique<qorn::testing::TKeysFrameStand>(*program);
    Drive(*window->Frame, window->InputDialog(), program->Engine());
  }
  // The program started again over the same settings folder.
  void Restart() {
    StopDriving();
    window.reset();
    program.reset();
    Open();
  }
  TKeyTable& edit() { return program->EditList(); }
  TKeyTable& live() { return engine().GlobalTable(); }
};

// The bar's items and the key list's pictures come from the catalogue's rows: each
// group holds its rows' items in order, each with its row's caption and picture,
// the picture read from the form resource the row names.
TEST_F(KeysFrameAlone, TheGroupBarHoldsAnItemAndAPicturePerCatalogueRow) {
  Flat::TPngImageList& pictures = *keysPage->CategoriesImageList;
  ASSERT_EQ(pictures.GetPngImages()->Count(), CategoryPictureCount);
  EXPECT_EQ(pictures.GetPngImages()->GetItem(NoActionPicture)->GetName(), L"NoAction");
  int items = 0;
  for (int g = 0; g < keysPage->VyGroupBar1->GetGroupCount(); ++g)
    items += keysPage->VyGroupBar1->GetGroup(g)->GetItems()->Count();
  EXPECT_EQ(items, static_cast<int>(ActionCatalog().size()));
  for (const TActionType& type : ActionCatalog()) {
    SCOPED_TRACE(type.PageCode);
    Vy::TVyGroupItem* item = Item(type.Group, type.Item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetImageIndex(), CategoryPictureOf(type.Codes.First));
    // The language's caption, else the designed one.
    const std::string key = GroupCaptionKey(type);
    const std::wstring translated = program->Language().GetLngString(std::wstring(key.begin(), key.end()));
    EXPECT_EQ(item->GetCaption(), translated.empty() ? std::wstring(type.Caption) : translated);
    Flat::TPngImageCollection own(nullptr);
    ReadComponentRes(type.Picture, &own);
    ASSERT_EQ(own.GetItems()->Count(), 1);
    EXPECT_EQ(pictures.GetPngImages()->GetItem(item->GetImageIndex())->GetName(),
              own.GetItems()->GetItem(0)->GetName());
  }
}

TEST_F(KeysFrameAlone, EveryGroupBarItemOpensItsOwnPage) {
  for (const TActionType& page : ActionCatalog()) {
    SCOPED_TRACE(page.PageCode);
    Vy::TVyGroupItem* item = Item(page.Group, page.Item);
    item->Click();
    EXPECT_EQ(keysPage->CurrentPage, page.PageCode);
    TActionFrame* frame = keysPage->Pages().ActionFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetParent(), keysPage->FlatPanel1);
    if (page.PageCode == 12) {
      EXPECT_NE(dynamic_cast<TVolumeFrame*>(frame), nullptr) << "the volume page is built";
    }
    if (page.PageCode == 11) {
      EXPECT_NE(dynamic_cast<TWinampFrame*>(frame), nullptr) << "the Winamp page is built";
    }
    if (page.PageCode == 21) {
      EXPECT_NE(dynamic_cast<TFoldersFrame*>(frame), nullptr) << "the folders page is built";
    }
    if (page.PageCode == 22) {
      EXPECT_NE(dynamic_cast<TProgramsFrame*>(frame), nullptr) << "the programs page is built";
    }
    if (page.PageCode == 24) {
      EXPECT_NE(dynamic_cast<TWebFrame*>(frame), nullptr) << "the web page is built";
    }
    if (page.PageCode == 27) {
      EXPECT_NE(dynamic_cast<TDocumentsFrame*>(frame), nullptr) << "the documents page is built";
    }
    if (page.PageCode == 23) {
      EXPECT_NE(dynamic_cast<TPowerFrame*>(frame), nullptr) << "the power page is built";
    }
    if (page.PageCode == 13) {
      EXPECT_NE(dynamic_cast<TMediaPlayerFrame*>(frame), nullptr) << "the media-player page is built";
    }
    if (page.PageCode == 14) {
      EXPECT_NE(dynamic_cast<TAudioCdFrame*>(frame), nullptr) << "the audio-CD page is built";
    }
    if (page.PageCode == 25) {
      EXPECT_NE(dynamic_cast<TWindowsFrame*>(frame), nullptr) << "the windows page is built";
    }
    if (page.PageCode == 29) {
      EXPECT_NE(dynamic_cast<TWallpaperFrame*>(frame), nullptr) << "the wallpaper page is built";
    }
    if (page.PageCode == 30) {
      EXPECT_NE(dynamic_cast<TBrightnessFrame*>(frame), nullptr) << "the brightness page is built";
    }
    if (page.PageCode == 31) {
      EXPECT_NE(dynamic_cast<TKeysLayoutsFrame*>(frame), nullptr) << "the keys page is built";
    }
    if (page.PageCode == 32) {
      EXPECT_NE(dynamic_cast<TScrollFrame*>(frame), nullptr) << "the scrolling page is built";
    }
    if (page.PageCode == 33) {
      EXPECT_NE(dynamic_cast<TMacrosFrame*>(frame), nullptr) << "the macros page is built";
    }
    if (page.PageCode == 34) {
      EXPECT_NE(dynamic_cast<TCursorFrame*>(frame), nullptr) << "the cursor page is built";
    }
    if (page.MakeFrame) {
      EXPECT_EQ(dynamic_cast<TEmptyFrame*>(frame), nullptr) << "a built page is its own";
    } else {
      auto* empty = dynamic_cast<TEmptyFrame*>(frame);
      ASSERT_NE(empty, nullptr);
      EXPECT_EQ(empty->PageCaption->GetCaption(), item->GetCaption());
    }
    EXPECT_FALSE(item->GetCaption().empty());
    // The page before it is gone: one page at a time.
    EXPECT_EQ(PageWindows(), 1);
    for (const TActionType& other : ActionCatalog())
      EXPECT_EQ(Item(other.Group, other.Item)->GetSelected(), &other == &page) << int(other.PageCode);
    EXPECT_TRUE(keysPage->VyGroupBar1->GetGroup(page.Group)->GetOpened());
  }
  // A fresh frame each time: the same item again makes a new page.
  TActionFrame* first = keysPage->Pages().ActionFrame();
  Item(0, 0)->Click();
  Item(0, 0)->Click();
  EXPECT_EQ(PageWindows(), 1);
  EXPECT_NE(keysPage->Pages().ActionFrame(), nullptr);
  (void)first;
}

TEST_F(KeysFrameAlone, ASelectedBindingOpensThePageOfItsAction) {
  AddKey(VK_F13, L"Docs");
  AddKey(VK_F14, L"Tools");
  AddKey(VK_F15, L"Unknown");
  AddKey(VK_F16, L"Nothing");
  ASSERT_EQ(Lines(), 4);
  edit().Slots[0].ActionCode = 110;
  edit().Slots[1].ActionCode = 105;
  edit().Slots[2].ActionCode = 25;
  struct Case {
    int line;
    int page;
    int group, item;  // -1: nothing highlighted
  };
  for (const Case& c : {Case{0, 27, 1, 6}, Case{1, 26, 1, 5}, Case{2, 0, -1, -1}, Case{3, 0, -1, -1}}) {
    SCOPED_TRACE(c.line);
    Select(c.line);
    EXPECT_EQ(keysPage->CurrentPage, c.page);
    EXPECT_EQ(PageWindows(), c.page ? 1 : 0);
    for (const TActionType& p : ActionCatalog())
      EXPECT_EQ(Item(p.Group, p.Item)->GetSelected(), p.Group == c.group && p.Item == c.item);
  }
  // Without an action the page area says so.
  EXPECT_EQ(keysPage->FlatPanel1->GetCaption(), program->Language().GetLngString(L"Str.Ext_Tabl_0"));
}

TEST_F(KeysFrameAlone, AKeyAddedNamedAndSavedIsThereAtTheNextStart) {
  AddKey(VK_F13, L"Mail");
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Line(0), L"Mail");
  EXPECT_EQ(keysPage->keys->GetItemIndex(), 0);
  EXPECT_EQ(ProfileModified, 1);
  EXPECT_TRUE(keysPage->MainActnSave->GetEnabled());
  EXPECT_TRUE(keysPage->MainActnDel->GetEnabled());
  EXPECT_TRUE(keysPage->MainActnList->GetEnabled());
  // It works at once: the edited profile is the active one.
  ASSERT_EQ(live().Count, 1);
  EXPECT_EQ(live().Slots[0].Vk, VK_F13);
  // An action chosen through the binding access of the pages.
  program->Bindings().SetActionCode(101);
  keysPage->MainActnSave->Click();
  EXPECT_EQ(ProfileModified, 0);
  EXPECT_FALSE(keysPage->MainActnSave->GetEnabled());

  Restart();
  ASSERT_EQ(Lines(), 1);
  EXPECT_EQ(Line(0), L"Mail");
  EXPECT_EQ(edit().Slots[0].ActionCode, 101);
  EXPECT_EQ(live().Slots[0].ActionCode, 101);
}

TEST_F(KeysFrameAlone, TheSameKeyTwiceIsRefusedUnlessSeveralActionsAreAllowed) {
  AddKey(VK_F13, L"One");
  AddKey(VK_F14, L"Two");
  // The capture alone: the name is never asked for.
  dialogSteps.push_back([this] { engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgDown); });
  keysPage->MainActnAdd->Click();
  EXPECT_TRUE(dialogSteps.empty());
  EXPECT_EQ(Lines(), 2);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], L"\r" + program->Language().GetLngMessage(L"AlreadyAdded"));
  EXPECT_EQ(keysPage->keys->GetItemIndex(), 0) << "the binding of that key is selected";

  program->Settings().Records().Main.optmultiact = 1;
  AddKey(VK_F13, L"One again");
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(KeysFrameAlone, RecapturingItsOwnKeyIsAlreadyAdded) {
  AddKey(VK_F13, L"One");
  ProfileModified = 0;
  Select(0);
  dialogSteps.push_back([this] {
    Dialog().InputTab->SetActivePage(Dialog().KeyTab);
    Dialog().InputTabChange();
    engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgDown);
  });
  keysPage->MainActnEdit->Click();
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(ProfileModified, 0);
}

TEST_F(KeysFrameAlone, RenamingAndOptionsReachBothTables) {
  AddKey(VK_F13, L"One");
  Select(0);
  dialogSteps.push_back([this] {
    Dialog().NewKeyName->SetText(L"Renamed");
    Dialog().FlatButton1->Click();
  });
  keysPage->MainActnEdit->Click();
  EXPECT_EQ(Line(0), L"Renamed");
  EXPECT_EQ(live().Slots[0].Name.str(), "Renamed");
  dialogSteps.push_back([this] {
    TInputForm& d = Dialog();
    EXPECT_EQ(d.NewKeyName->GetText(), L"Renamed");
    d.OSDkeyName->SetText(L"Shown");
    d.keyoptautopress->SetChecked(true);
    d.keyoptautopressspeed->SetPosition(3);
    d.FlatButton2->Click();
  });
  keysPage->MainActnEdit->Click();
  EXPECT_EQ(edit().Slots[0].OsdText.str(), "Shown");
  EXPECT_EQ(edit().Slots[0].RepeatRate, 4);
  EXPECT_EQ(live().Slots[0].RepeatRate, 4);
}

TEST_F(KeysFrameAlone, TheEditDialogKeepsWhatWasTypedOnEveryPageWhicheverPageClosesIt) {
  enum class TClose { NameOk, OptionsOk, KeyCaptured, Esc, EscOnTheKeyPage };
  struct Case {
    const char* what;
    TClose close;
    bool kept;
  };
  const Case cases[] = {
      {"the options page's OK after a new name", TClose::OptionsOk, true},
      {"the name page's OK after new options", TClose::NameOk, true},
      {"a key captured after both", TClose::KeyCaptured, true},
      {"Esc after both", TClose::Esc, false},
      {"Esc on the key page after both", TClose::EscOnTheKeyPage, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const auto vk = static_cast<std::uint8_t>(VK_F13 + i);
    AddKey(vk, L"One");
    Select(static_cast<int>(i));
    dialogSteps.push_back([this, close = c.close] {
      TInputForm& d = Dialog();
      d.NewKeyName->SetText(L"Renamed");
      d.InputTab->SetActivePage(d.SettingTab);
      d.InputTabChange();
      d.OSDkeyName->SetText(L"Shown");
      d.keyoptautopress->SetChecked(true);
      d.keyoptautopressspeed->SetPosition(3);
      switch (close) {
        case TClose::NameOk:
          d.InputTab->SetActivePage(d.NameTab);
          d.InputTabChange();
          d.FlatButton1->Click();
          break;
        case TClose::OptionsOk: d.FlatButton2->Click(); break;
        case TClose::KeyCaptured:
          d.InputTab->SetActivePage(d.KeyTab);
          d.InputTabChange();
          engine().KeyCallback(VK_F24, 0x76, 0, KeyMsgDown);
          break;
        case TClose::Esc: d.EscPress(); break;
        case TClose::EscOnTheKeyPage:
          d.InputTab->SetActivePage(d.KeyTab);
          d.InputTabChange();
          engine().KeyCallback(VK_ESCAPE, 0x01, 0, KeyMsgDown);
          break;
      }
    });
    keysPage->MainActnEdit->Click();
    EXPECT_TRUE(dialogSteps.empty());
    for (TKeyTable* table : {&edit(), &live()}) {
      const TKeyRecord& r = table->Slots[i];
      EXPECT_EQ(r.Name.str(), c.kept ? "Renamed" : "One");
      EXPECT_EQ(r.OsdText.str(), c.kept ? "Shown" : "");
      EXPECT_EQ(r.RepeatRate, c.kept ? 4 : 0);
      EXPECT_EQ(r.Vk, c.close == TClose::KeyCaptured ? VK_F24 : vk);
    }
    EXPECT_EQ(Line(static_cast<int>(i)), c.kept ? L"Renamed" : L"One");
    EXPECT_EQ(ProfileModified, 1) << "the new binding is unsaved in every case";
    ProfileModified = 0;
  }
}

TEST_F(KeysFrameAlone, DraggingALineMovesItsBinding) {
  for (auto [vk, name] : {std::pair{VK_F13, L"A"}, {VK_F14, L"B"}, {VK_F15, L"C"}, {VK_F16, L"D"}})
    AddKey(static_cast<std::uint8_t>(vk), name);
  ProfileModified = 0;
  HWND list = keysPage->keys->GetHandle();
  // The pointer itself moves (the drag follows it) and the list hears of it.
  auto mouse = [&](UINT msg, WPARAM keys, int line) {
    const TRect r = keysPage->keys->ItemRect(line);
    POINT p{r.Left + 20, (r.Top + r.Bottom) / 2};
    const LPARAM at = MAKELPARAM(p.x, p.y);
    ClientToScreen(list, &p);
    SetCursorPos(p.x, p.y);
    SendMessageW(list, msg, keys, at);
    Pump(20ms);
  };
  // Line 0 pressed, dragged down past line 1, let go on line 2.
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, 1);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, 2);
  mouse(WM_LBUTTONUP, 0, 2);
  EXPECT_EQ(Names(edit()), (std::vector<std::string>{"B", "C", "A", "D"}));
  EXPECT_EQ(Line(2), L"A");
  EXPECT_EQ(live().Slots[2].Name.str(), "A");
  EXPECT_EQ(keysPage->keys->GetItemIndex(), 2);
  EXPECT_EQ(ProfileModified, 1);

  // Below the last line nothing moves.
  ProfileModified = 0;
  const TRect last = keysPage->keys->ItemRect(3);
  keysPage->keysDragDrop(keysPage->keys, keysPage->keys, last.Left + 5, last.Bottom + 30);
  EXPECT_EQ(Names(edit()), (std::vector<std::string>{"B", "C", "A", "D"}));
  EXPECT_EQ(ProfileModified, 0);
}

TEST_F(KeysFrameAlone, DeletingTheLastBindingDisablesWhatNeedsOne) {
  AddKey(VK_F13, L"A");
  AddKey(VK_F14, L"B");
  Select(1);
  keysPage->MainActnDel->Click();
  EXPECT_EQ(Names(edit()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(keysPage->keys->GetItemIndex(), 0) << "the line before takes the selection";
  EXPECT_EQ(live().Count, 1);
  keysPage->MainActnDel->Click();
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(live().Count, 0);
  EXPECT_FALSE(keysPage->MainActnDel->GetEnabled());
  EXPECT_FALSE(keysPage->MainActnEdit->GetEnabled());
  EXPECT_FALSE(keysPage->MainActnList->GetEnabled());
  EXPECT_TRUE(keysPage->MainActnSave->GetEnabled());
}

TEST_F(KeysFrameAlone, TheMenuOffersWhatTheButtonsOffer) {
  // A name that begins as the list's group headers do is still a binding's line.
  AddKey(VK_F13, L"//Mail");
  EXPECT_FALSE(keysPage->keys->IsGroup(0));
  keysPage->keys->SetItemIndex(-1);
  keysPage->keysClick(keysPage->keys);
  keysPage->KeysMenuPopup(keysPage->KeysMenu);
  EXPECT_FALSE(keysPage->N7->GetEnabled());
  EXPECT_FALSE(keysPage->N9->GetEnabled());
  // A right click on a line selects it first.
  const TRect line = keysPage->keys->ItemRect(0);
  bool handled = false;
  keysPage->keysContextPopup(keysPage->keys, TPoint{line.Left + 5, line.Top + 3}, handled);
  EXPECT_EQ(keysPage->keys->GetItemIndex(), 0);
  keysPage->KeysMenuPopup(keysPage->KeysMenu);
  EXPECT_TRUE(keysPage->N7->GetEnabled());
  EXPECT_TRUE(keysPage->N9->GetEnabled());
  keysPage->N7->Click();
  EXPECT_EQ(Lines(), 0);
}

// The profile and history pages cover the key list: while one shows, the list's
// Delete and Edit (its buttons, its menu, its "switched off" box) reach no binding
// the user cannot see; once the list shows again they act on the selected one.
TEST_F(KeysFrameAlone, DeleteAndEditActOnlyWhileTheKeyListShows) {
  AddKey(VK_F13, L"A");
  AddKey(VK_F14, L"B");
  keysPage->MainActnSave->Click();
  Select(1);
  struct Cover {
    const char* name;
    std::function<void()> open, close;
  };
  const Cover covers[] = {
      {"profiles", [&] { keysPage->MainActnProfile->Click(); },
       [&] {
         keysPage->Pages().ProfileFrame()->B_Close->Click();
         PumpUntil([&] { return keysPage->CurrentPage != ProfilePageCode; }, 5s);
       }},
      {"history", [&] { keysPage->FlatSpeedButton1->Click(); },
       [&] { keysPage->Pages().HistoryFrame()->CloseHistory->Click(); }},
  };
  for (const Cover& cover : covers) {
    SCOPED_TRACE(cover.name);
    cover.open();
    Pump(20ms);
    ASSERT_TRUE(keysPage->pfp->GetVisible());
    EXPECT_FALSE(keysPage->MainActnDel->GetEnabled());
    EXPECT_FALSE(keysPage->MainActnEdit->GetEnabled());
    EXPECT_FALSE(keysPage->keyoff->GetEnabled());
    keysPage->KeysMenuPopup(keysPage->KeysMenu);
    EXPECT_FALSE(keysPage->N7->GetEnabled());
    EXPECT_FALSE(keysPage->N9->GetEnabled());
    // Pressed all the same (a shortcut, a click that came before): nothing happens.
    keysPage->MainActnDel->Click();
    keysPage->N7->Click();
    keysPage->MainActnEdit->Click();  // the driver fails a dialog that comes up
    keysPage->N9->Click();
    EXPECT_EQ(Names(edit()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Lines(), 2);
    EXPECT_EQ(ProfileModified, 0) << "nothing for the next Exit to save";
    cover.close();
    EXPECT_TRUE(keysPage->MainActnDel->GetEnabled());
    EXPECT_TRUE(keysPage->MainActnEdit->GetEnabled());
  }
  keysPage->MainActnDel->Click();
  EXPECT_EQ(Names(edit()), (std::vector<std::string>{"A"}));
}

TEST_F(KeysFrameAlone, SwitchingABindingOffReachesTheLiveTable) {
  AddKey(VK_F13, L"A");
  ProfileModified = 0;
  Select(0);
  ClickBox();
  EXPECT_EQ(edit().Slots[0].Disabled, 1);
  EXPECT_EQ(live().Slots[0].Disabled, 1);
  EXPECT_EQ(ProfileModified, 1);
  // Showing another binding's state writes nothing.
  ProfileModified = 0;
  Select(0);
  EXPECT_TRUE(keysPage->keyoff->GetChecked());
  EXPECT_EQ(ProfileModified, 0);
  // With nothing selected the box writes nowhere.
  keysPage->keys->SetItemIndex(-1);
  keysPage->keysClick(keysPage->keys);
  EXPECT_FALSE(keysPage->keyoff->GetEnabled());
}

TEST_F(KeysFrameAlone, NoUnsavedEditIsLostByARepaintOrAProfileReload) {
  AddKey(VK_F13, L"A");
  AddKey(VK_F14, L"B");
  keysPage->MainActnSave->Click();
  edit().Slots[1].ActionCode = 105;  // as saved: the next line's code
  live().Slots[1].ActionCode = 105;
  std::vector<TSettingsPart> told;
  program->Settings().Listen([&](TSettingsPart part) { told.push_back(part); });
  keysPage->N16->Click();
  EXPECT_EQ(program->Settings().Records().Main.ShowActionIcons, 1);
  EXPECT_EQ(told, std::vector{TSettingsPart::Main}) << "the store's listeners learn of the switch";
  Select(0);
  keysPage->keys->Repaint();  // draws line 1 with code 105
  program->Bindings().ActionCode();
  program->Bindings().SetActionCode(105);
  EXPECT_EQ(ProfileModified, 1) << "the code of a line painted last is no reason to forget the change";
  // The tray loads the edited profile into the live table again: the edit stays.
  program->LoadLiveGlobalProfile(ActiveGlobalProfile);
  EXPECT_EQ(live().Slots[0].ActionCode, 105);
  EXPECT_EQ(edit().Slots[0].ActionCode, 105);
  keysPage->N16->Click();
  EXPECT_EQ(program->Settings().Records().Main.ShowActionIcons, 0);
  EXPECT_EQ(told.size(), 2u);
}

TEST_F(KeysFrameAlone, AVolumeKeyIsBoundThroughItsPageAndWorksAtOnce) {
  AddKey(VK_F13, L"Mute");
  Select(0);
  Item(0, 1)->Click();
  auto* volume = dynamic_cast<TVolumeFrame*>(keysPage->Pages().ActionFrame());
  ASSERT_NE(volume, nullptr);
  const LPARAM at = MAKELPARAM(6, volume->FlatRadioButton3->GetHeight() / 2);
  SendMessageW(volume->FlatRadioButton3->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(volume->FlatRadioButton3->GetHandle(), WM_LBUTTONUP, 0, at);
  Pump(20ms);
  EXPECT_EQ(edit().Slots[0].ActionCode, 23);
  EXPECT_EQ(live().Slots[0].ActionCode, 23) << "the edited profile is the active one: the key mutes at once";
  EXPECT_TRUE(keysPage->MainActnSave->GetEnabled());
  // Selected again, the binding opens its own page with its sub-action chosen.
  Select(0);
  volume = dynamic_cast<TVolumeFrame*>(keysPage->Pages().ActionFrame());
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->FlatRadioButton3->GetChecked());
}

TEST_F(KeysFrameAlone, ABindingWithoutRepeatShowsTheSliderAtItsStart) {
  AddKey(VK_F13, L"Fast");
  AddKey(VK_F14, L"Plain");
  Select(0);
  dialogSteps.push_back([this] {
    TInputForm& d = Dialog();
    d.keyoptautopress->SetChecked(true);
    d.keyoptautopressspeed->SetPosition(9);
    d.FlatButton2->Click();
  });
  keysPage->MainActnEdit->Click();
  ASSERT_EQ(edit().Slots[0].RepeatRate, 10);
  Select(1);
  int shownPosition = -1;
  bool shownChecked = true;
  dialogSteps.push_back([&] {
    TInputForm& d = Dialog();
    shownPosition = d.keyoptautopressspeed->GetPosition();
    shownChecked = d.keyoptautopress->GetChecked();
    d.FlatButton2->Click();
  });
  keysPage->MainActnEdit->Click();
  EXPECT_FALSE(shownChecked);
  EXPECT_EQ(shownPosition, 1) << "the slider kept the other binding's rate";
  EXPECT_EQ(edit().Slots[1].RepeatRate, 0);
}

}  // namespace
