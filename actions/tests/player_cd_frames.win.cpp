// The media-player and audio-CD settings pages on a form, over the real binding
// access: what each enables for a player, that showing a binding writes nothing,
// that each control stores what the executors read back, and the drive list.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include <string>
#include <vector>

#include "actions/audiocd/AudioCdCommand.h"
#include "actions/audiocd/AudioCdFrame.h"
#include "actions/mediaplayer/MediaPlayerCommand.h"
#include "actions/mediaplayer/MediaPlayerFrame.h"
#include "model/ExtSettings.h"

namespace {

using namespace std::chrono_literals;

// A click on the list box's item, where the user clicks it.
void ClickItem(Vy::TVyListBox* list, int index) {
  RECT r{};
  ASSERT_NE(SendMessageW(list->GetHandle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  const LPARAM at = MAKELPARAM(r.left + 8, (r.top + r.bottom) / 2);
  SendMessageW(list->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list->GetHandle(), WM_LBUTTONUP, 0, at);
  Pump(10ms);
}

int IndexOf(Vy::TVyListBox* list, const wchar_t* name) { return list->GetItems()->IndexOf(name); }

class MediaPlayerFrame : public TActionFrameTest<TFrameMp> {
 protected:
  TExtSettings settings;
  int valuesSet = 0;
  TFrameMp* OpenPage(const ITexts* texts = nullptr) {
    settings.OnValueSet = [this] { ++valuesSet; };
    TActionServices services;
    services.Settings = &settings;
    services.Texts = texts;
    return Open(services);
  }
};

TEST_F(MediaPlayerFrame, EnablingPerPlayer) {
  struct TCase {
    const char* player;
    bool seek, volume, osd;
  };
  const TCase cases[]{
      {"AIMP", true, true, true},           {"KMPlayer", true, true, true},
      {"JetAudio", true, true, true},       {"Windows Media Player", false, false, false},
      {"Foobar2000", false, false, false},  {"iTunes", true, true, true},
      {"BSPlayer", true, true, true},       {"Apollo", true, true, true},
      {"Zoom Player", true, true, true},    {"Light Alloy", true, true, false},
      {"Crystal Player", true, true, false}, {"Quintessential", true, true, true},
      {"Media Player Classic HC", true, true, false}, {"XBMC", false, false, false},
  };
  ASSERT_EQ(frame, nullptr);
  OpenPage();
  ASSERT_EQ(frame->player->GetItems()->Count(), 14);
  for (const TCase& c : cases) {
    SetBinding(31, std::string("MPlayer:") + c.player + ";MPlayer|");
    frame->check();
    EXPECT_EQ(frame->player->GetItemIndex(), IndexOf(frame->player, AnsiToString(c.player).c_str())) << c.player;
    EXPECT_TRUE(frame->FlatRadioButton1->GetChecked()) << c.player;
    EXPECT_TRUE(frame->FlatRadioButton5->GetEnabled()) << c.player;
    EXPECT_EQ(frame->FlatRadioButton6->GetEnabled(), c.seek) << c.player;
    EXPECT_EQ(frame->FlatRadioButton7->GetEnabled(), c.volume) << c.player;
    EXPECT_EQ(frame->playershowosd->GetEnabled(), c.osd) << c.player;
    EXPECT_FALSE(frame->playerneedexec->GetEnabled()) << c.player << ": no program path known";
    EXPECT_FALSE(frame->Trackbar->GetVisible());
  }
  // a binding of another type: nothing chosen, nothing to change
  SetBinding(51, "x");
  frame->check();
  EXPECT_EQ(frame->player->GetItemIndex(), -1);
  EXPECT_FALSE(frame->FlatRadioButton1->GetEnabled());
  EXPECT_FALSE(frame->playerpathedit->GetEnabled());
}

TEST_F(MediaPlayerFrame, ShowingABindingWritesNothing) {
  SetIniStg(settings, &settings.MediaPlayerSettings, "AIMP_path", "C:\\AIMP\\AIMP2.exe");
  const std::string params = "MPlayer:AIMP;MPlayer|NeedExec:1;NeedExec|ShowOSD:1;ShowOSD|Seekval:-2;Seekval|";
  SetBinding(36, params);
  valuesSet = 0;
  OpenPage();
  EXPECT_EQ(Stored(), params);
  EXPECT_EQ(StoredCode(), 36);
  EXPECT_EQ(valuesSet, 0);
  EXPECT_EQ(state.ProfileModified, 0);
  EXPECT_TRUE(frame->FlatRadioButton6->GetChecked());
  EXPECT_EQ(frame->Trackbar->GetPosition(), -2);
  EXPECT_TRUE(frame->Trackbar->GetVisible());
  EXPECT_EQ(frame->L_Value->GetCaption(), L"Back -10 sec");
  EXPECT_EQ(frame->playerpathedit->GetText(), L"C:\\AIMP\\AIMP2.exe");
  EXPECT_TRUE(frame->playerneedexec->GetEnabled());
  EXPECT_TRUE(frame->playerneedexec->GetChecked());
  EXPECT_TRUE(frame->playershowosd->GetChecked());
}

TEST_F(MediaPlayerFrame, EachControlStoresWhatTheExecutorReads) {
  SetIniStg(settings, &settings.MediaPlayerSettings, "Zoom Player_path", "C:\\Zoom\\zplayer.exe");
  OpenPage();
  ClickItem(frame->player, IndexOf(frame->player, L"Zoom Player"));
  EXPECT_EQ(Stored(), "") << "a binding of no media-player code yet is not written";
  EXPECT_EQ(frame->playerpathedit->GetText(), L"C:\\Zoom\\zplayer.exe");
  ClickRadio(frame->FlatRadioButton6);
  EXPECT_EQ(StoredCode(), 36);
  EXPECT_EQ(frame->L_Value->GetCaption(), L"Forward 5 sec");
  frame->Trackbar->SetPosition(-3);
  EXPECT_EQ(frame->L_Value->GetCaption(), L"Back -15 sec");
  ClickControl(frame->playershowosd);
  ClickControl(frame->playerneedexec);
  TMediaPlayerParams p = ReadMediaPlayerParams(Stored());
  EXPECT_EQ(p, (TMediaPlayerParams{"Zoom Player", true, true, -3, std::nullopt}));
  EXPECT_EQ(PlayerAmount(p, TPlayerCommand::Seek), -15);

  // Volume: no popup offered, the slider starts again at 1
  ClickRadio(frame->FlatRadioButton7);
  EXPECT_EQ(StoredCode(), 37);
  EXPECT_FALSE(frame->playershowosd->GetEnabled());
  EXPECT_EQ(ReadMediaPlayerParams(Stored()).Volume, 1);
  EXPECT_EQ(frame->L_Value->GetCaption(), L"Volume up 5 %");

  // another player without a path: the start is unchecked and offered no more
  ClickItem(frame->player, IndexOf(frame->player, L"Light Alloy"));
  p = ReadMediaPlayerParams(Stored());
  EXPECT_EQ(p.Player, "Light Alloy");
  EXPECT_FALSE(p.NeedExec);
  EXPECT_FALSE(p.ShowOsd);
  EXPECT_FALSE(frame->playerneedexec->GetEnabled());
  EXPECT_EQ(frame->playerpathedit->GetText(), L"");
  EXPECT_EQ(GetIniStg(&settings.MediaPlayerSettings, "Light Alloy_path"), "");
  ClickRadio(frame->FlatRadioButton3);
  EXPECT_EQ(StoredCode(), 33);
}

TEST_F(MediaPlayerFrame, Screenshots) {
  SetBinding(36, "MPlayer:AIMP;MPlayer|ShowOSD:1;ShowOSD|Seekval:2;Seekval|");
  SetIniStg(settings, &settings.MediaPlayerSettings, "AIMP_path", "C:\\Program Files\\AIMP2\\AIMP2.exe");
  for (const wchar_t* language : {L"English", L"Russian"}) {
    TLanguage texts(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(texts.SetLanguage(language));
    OpenPage(&texts);
    Shoot(language, L"Groups.Group12", std::wstring(L"media_player_frame_") + language + L".png");
  }
}

class AudioCdFrame : public TActionFrameTest<TFrameCD> {
 protected:
  std::vector<std::wstring> drives{L"D:", L"E:"};
  TFrameCD* OpenPage() {
    delete frame;
    frame = CreateFrame<TFrameCD>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Drives = [this] { return drives; };
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  std::vector<std::wstring> Listed() {
    std::vector<std::wstring> items;
    for (int i = 0; i < frame->FlatComboBox1->GetItems()->Count(); ++i)
      items.push_back(frame->FlatComboBox1->GetItems()->Strings(i));
    return items;
  }
};

TEST_F(AudioCdFrame, DrivesListedOnceHoweverOftenShown) {
  OpenPage();
  frame->check();
  frame->check();
  EXPECT_EQ(Listed(), drives);
  EXPECT_EQ(frame->FlatComboBox1->GetText(), L"D:");
}

TEST_F(AudioCdFrame, ShowsTheBindingsDriveAndCommandWritingNothing) {
  SetBinding(95, "E:");
  OpenPage();
  EXPECT_EQ(frame->FlatComboBox1->GetText(), L"E:");
  EXPECT_TRUE(frame->FlatRadioButton5->GetChecked());
  EXPECT_EQ(Stored(), "E:");
  EXPECT_EQ(state.ProfileModified, 0);
}

TEST_F(AudioCdFrame, ChoosingACommandStoresTheListedDrive) {
  SetBinding(51, "1C:\\Windows\\notepad.exe");
  OpenPage();
  ClickRadio(frame->FlatRadioButton4);
  EXPECT_EQ(StoredCode(), 94);
  EXPECT_EQ(Stored(), "D:");
  EXPECT_EQ(CdDriveLetter(Stored()), L'D');
  ChooseItem(frame->FlatComboBox1, 1);
  EXPECT_EQ(Stored(), "E:");
  ClickRadio(frame->FlatRadioButton6);
  EXPECT_EQ(StoredCode(), 96);
  EXPECT_EQ(Stored(), "E:") << "a CD binding keeps its drive";
}

TEST_F(AudioCdFrame, Screenshots) {
  SetBinding(96, "E:");
  OpenPage();
  Shoot(L"English", L"Groups.Group13", L"audio_cd_frame_English.png");
  Shoot(L"Russian", L"Groups.Group13", L"audio_cd_frame_Russian.png");
}

}  // namespace
