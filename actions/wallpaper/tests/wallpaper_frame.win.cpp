// The wallpaper page over the real binding access: what it shows of each wallpaper
// binding without writing back, what each control stores (read back as the
// executor reads it), the folder editor through the real folder dialog, and
// screenshots of both pages.
// ctest-lock: desktop_input
#include <filesystem>

#include "actions/wallpaper/WallpaperFrame.h"
#include "actions/tests/ActionFrameTest.h"
#include "controls/extended/VyShellFolderForm.h"
#include "controls/extended/VyShellUtils.h"
#include "model/ExtSettings.h"
#include "testing/TempDir.h"
#include "vcl/System.h"
#include "vcl/Timer.h"

namespace {

using namespace std::chrono_literals;

class WallpaperFrame : public TActionFrameTest<TFrameWallpaper> {
 protected:
  TActionServices Services() {
    TActionServices s;
    s.Settings = &settings;
    return s;
  }
  std::vector<std::wstring> Listed() const {
    std::vector<std::wstring> items;
    for (int i = 0; i < frame->folderslist->GetItems()->Count(); ++i)
      items.push_back(frame->folderslist->GetItems()->Strings(i));
    return items;
  }
  // Add pressed; the folder dialog opens on `folder` and is confirmed with OK.
  void AddFolder(const std::filesystem::path& folder) {
    Vy::TIdList start;
    ASSERT_EQ(Vy::PathToIdList(folder.wstring(), start), S_OK);
    frame->browsfolder->GetSelectedFolder()->SetIdList(start.get());
    TTimer timer(nullptr);
    timer.SetInterval(20);
    bool pressed = false;
    timer.OnTimer = [&](TObject*) {
      Vy::TVySelectFolderForm* dialog = frame->browsfolder->ActiveForm();
      if (pressed || !dialog || !dialog->GetVisible()) return;
      pressed = true;
      SendMessageW(dialog->OkBtn->GetHandle(), BM_CLICK, 0, 0);
    };
    timer.SetEnabled(true);
    frame->B_add_folder->OnClick(frame->B_add_folder);
    EXPECT_TRUE(pressed) << "the dialog never came up";
  }

  TExtSettings settings;
  int valueSet = 0;
};

TEST_F(WallpaperFrame, ShowsEachBindingWithoutWritingBack) {
  settings.WallpaperFolders = {"C:\\pics", "D:\\more"};
  const struct {
    std::uint8_t code;
    std::string params;
    TWallpaperParams shown;
  } cases[] = {
      // A binding without "psize" shows 120 (the menu itself uses 160).
      {171, "", {true, 1, 5, 220, 120, 10}},
      {172,
       "incsubfldrs:0;incsubfldrs|columns:3;columns|rows:4;rows|alpha:200;alpha|psize:90;psize|",
       {false, 3, 4, 200, 90, 10}},
      {173, "w_ch_interval:45;w_ch_interval|", {true, 1, 5, 220, 120, 45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    SetBinding(c.code, c.params);
    Open(Services());
    Flat::TFlatRadioButton* radios[] = {frame->FlatRadioButton1, frame->FlatRadioButton2, frame->FlatRadioButton3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[i]->GetChecked(), c.code == 171 + i);
    EXPECT_EQ(frame->SubFoldersInclude->GetChecked(), c.shown.SubFolders);
    EXPECT_EQ(frame->editkolimgcolumns->GetValue(), c.shown.Columns);
    EXPECT_EQ(frame->editkolimglist->GetValue(), c.shown.Rows);
    EXPECT_EQ(frame->tb_wlistmenualphaval->GetPosition(), c.shown.Alpha);
    EXPECT_EQ(frame->tb_wlistmenuthumbsize->GetPosition(), c.shown.ThumbSize);
    EXPECT_EQ(frame->SE_auto_wchange_interval->GetValue(), c.shown.Interval);
    EXPECT_EQ(frame->SE_auto_wchange_interval->GetEnabled(), c.code == 173);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"C:\\pics", L"D:\\more"}));
    EXPECT_TRUE(frame->B_delete_folder->GetEnabled());
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(WallpaperFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(171, "");
  Open(Services());
  frame->SubFoldersInclude->SetChecked(false);
  frame->SubFoldersInclude->OnClick(frame->SubFoldersInclude);
  EXPECT_FALSE(ReadWallpaperParams(Stored()).SubFolders);
  // Every entry is written at once: the 120 shown, not the executor's 160.
  EXPECT_EQ(ReadWallpaperParams(Stored()).ThumbSize, 120);
  frame->editkolimgcolumns->SetValue(4);
  EXPECT_EQ(ReadWallpaperParams(Stored()).Columns, 4);
  frame->editkolimglist->SetValue(7);
  EXPECT_EQ(ReadWallpaperParams(Stored()).Rows, 7);
  PressKey(frame->tb_wlistmenualphaval, VK_LEFT);
  EXPECT_EQ(ReadWallpaperParams(Stored()).Alpha, 219);
  frame->tb_wlistmenuthumbsize->SetPosition(250);
  EXPECT_EQ(ReadWallpaperParams(Stored()).ThumbSize, 250);
  ClickControl(frame->FlatRadioButton3);
  EXPECT_EQ(StoredCode(), 173);
  EXPECT_TRUE(frame->SE_auto_wchange_interval->GetEnabled());
  frame->SE_auto_wchange_interval->SetValue(90);
  EXPECT_EQ(ReadWallpaperParams(Stored()).Interval, 90);
  ClickControl(frame->FlatRadioButton2);
  EXPECT_EQ(StoredCode(), 172);
  EXPECT_FALSE(frame->SE_auto_wchange_interval->GetEnabled());
  EXPECT_EQ(ReadWallpaperParams(Stored()), (TWallpaperParams{false, 4, 7, 219, 250, 90}));
}

TEST_F(WallpaperFrame, TheFolderEditorAddsOnceAndDeletesTheRightFolder) {
  qorn::testing::TempDir disk("wallfolders");
  std::filesystem::create_directories(disk.path() / "one");
  std::filesystem::create_directories(disk.path() / "two");
  settings.OnValueSet = [&] { ++valueSet; };
  SetBinding(171, "");
  Open(Services());
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(frame->B_delete_folder->GetEnabled());
  AddFolder(disk.path() / "one");
  AddFolder(disk.path() / "two");
  AddFolder(disk.path() / "one");  // listed already
  const std::wstring one = (disk.path() / "one").wstring(), two = (disk.path() / "two").wstring();
  ASSERT_EQ(settings.WallpaperFolders.size(), 2u);
  EXPECT_EQ(AnsiToString(settings.WallpaperFolders[0]), one);
  EXPECT_EQ(AnsiToString(settings.WallpaperFolders[1]), two);
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{one, two}));
  EXPECT_EQ(valueSet, 2);
  EXPECT_TRUE(frame->B_delete_folder->GetEnabled());
  EXPECT_EQ(Stored(), "") << "the folders are the program's, not the binding's";

  // A second check (another wallpaper binding) lists them once, and delete takes
  // the one selected.
  frame->check();
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{one, two}));
  frame->folderslist->SetItemIndex(1);
  frame->B_delete_folder->OnClick(frame->B_delete_folder);
  ASSERT_EQ(settings.WallpaperFolders.size(), 1u);
  EXPECT_EQ(AnsiToString(settings.WallpaperFolders[0]), one);
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{one}));
  frame->folderslist->SetItemIndex(0);
  frame->B_delete_folder->OnClick(frame->B_delete_folder);
  EXPECT_TRUE(settings.WallpaperFolders.empty());
  EXPECT_FALSE(frame->B_delete_folder->GetEnabled());
  frame->B_delete_folder->OnClick(frame->B_delete_folder);  // nothing selected: nothing
  EXPECT_EQ(valueSet, 4);
}

TEST_F(WallpaperFrame, Screenshots) {
  settings.WallpaperFolders = {"C:\\Users\\Public\\Pictures", "D:\\Photos\\Holidays"};
  SetBinding(173, "w_ch_interval:30;w_ch_interval|");
  Open(Services());
  Shoot(L"English", L"Str.Ext_Tabl_173", L"wallpaper_frame_English.png");
  frame->VyPageControl1->SetActivePage(frame->TabSheet2);
  Shoot(L"English", L"Str.Ext_Tabl_173", L"wallpaper_frame_settings_English.png");
  Shoot(L"Russian", L"Str.Ext_Tabl_173", L"wallpaper_frame_settings_Russian.png");
}

}  // namespace
