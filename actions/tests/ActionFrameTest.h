// A form that shows one action page over the real binding access of an edit list
// and a live table with one binding selected, as the main window opens it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "core/keys/BindingAccess.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/PumpApplication.h"
#include "testing/ScreenPixels.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"

// The key list an action page is tested over: the bindings given, the first one
// selected, the live table mirroring them in the active profile, and the real
// binding access the main window hands a page.
struct TPageBindings {
  void Bind(std::initializer_list<std::pair<std::uint8_t, const char*>> rows) {
    for (const auto& [code, params] : rows) {
      TKeyRecord r;
      r.ActionCode = code;
      r.Params = params;
      editList.Add(r);
      liveGlobal.Add(r);
      keyList.Add("k");
    }
    keyList.selected = 0;
    state.ActiveGlobalProfile = "Main";
    state.EditedProfile = "Main";
  }
  // The selected binding.
  void SetBinding(std::uint8_t code, const std::string& params) {
    editList.Slots[0].ActionCode = liveGlobal.Slots[0].ActionCode = code;
    editList.Slots[0].Params = liveGlobal.Slots[0].Params = params;
  }
  std::string Stored() const { return editList.Slots[0].Params.str(); }
  int StoredCode() const { return editList.Slots[0].ActionCode; }

  TKeyTable editList, liveGlobal;
  TProfileState state;
  TFakeKeyList keyList;
  TBindingAccess access{editList, liveGlobal, state, keyList};
};

// The window a page is opened in, shown; null when it did not show.
inline TForm* ShowPageForm(const wchar_t* caption) {
  TForm* form = CreateFormNew<TForm>(Application);
  form->SetCaption(caption);
  form->SetBounds(100, 80, 460, 370);
  form->Show();
  if (PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; })) return form;
  delete form;
  return nullptr;
}

template <class TPage>
class TActionFrameTest : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{0, ""}});
    form = ShowPageForm(L"");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(std::chrono::milliseconds(10));
  }

  TPage* Open(const TActionServices& services = {}) {
    delete frame;
    frame = CreateFrame<TPage>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Use(services);
    frame->Attach(access);
    frame->check();
    Pump(std::chrono::milliseconds(10));
    return frame;
  }

  // The page in a language, its form's caption set, shot into the screenshots.
  void Shoot(const wchar_t* language, const std::wstring& caption, const std::wstring& file) {
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(lang.SetLanguage(language));
    TranslateComponents(lang, *frame);
    form->SetCaption(lang.GetLngString(caption));
    Pump(std::chrono::milliseconds(50));
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / file));
  }

  TForm* form = nullptr;
  TPage* frame = nullptr;
};

// What the user does: the list's own selection change, as the combo box reports it.
inline void ChooseItem(Flat::TFlatComboBox* combo, int index) {
  const HWND wnd = combo->GetHandle();
  SendMessageW(wnd, CB_SETCURSEL, index, 0);
  SendMessageW(GetParent(wnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(wnd), CBN_SELCHANGE), reinterpret_cast<LPARAM>(wnd));
}

// A mouse click on a radio button, delivered to its window.
inline void ClickRadio(Flat::TFlatRadioButton* radio) {
  const LPARAM at = MAKELPARAM(6, radio->GetHeight() / 2);
  SendMessageW(radio->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(radio->GetHandle(), WM_LBUTTONUP, 0, at);
}

// A mouse click on a control's window.
inline void ClickControl(TWinControl* control, int x = 6) {
  const LPARAM at = MAKELPARAM(x, control->GetHeight() / 2);
  SendMessageW(control->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(control->GetHandle(), WM_LBUTTONUP, 0, at);
}

inline void PressKey(TWinControl* control, WORD key) {
  SendMessageW(control->GetHandle(), WM_KEYDOWN, key, 0x00010001);
  SendMessageW(control->GetHandle(), WM_KEYUP, key, 0xC0010001);
}

// Drops the list of a combo box of the form as the user drops it, and closes it: the
// controls it covered show at once as a fresh paint of the form shows them, nothing
// of the list (or of the box grown for it) left over them. The form's pixels as they
// showed once the list closed go to `shot` (and a fresh paint's beside, when they
// differ). Takes desktop_input (the list is dropped in the window in front).
inline void ExpectWholeUnderClosedList(TForm& form, TCustomComboBox& combo, const std::filesystem::path& shot) {
  using namespace std::chrono_literals;
  const HWND window = form.GetHandle();
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (!qorn::testing::BringToFront(window)) return false;
        combo.SetFocus();
        combo.SetDroppedDown(true);
        Pump(30ms);
        return combo.GetDroppedDown() && GetForegroundWindow() == window;
      },
      30s))
      << "the list never stayed down";
  RECT list{}, field{};
  GetWindowRect(combo.GetListHandle(), &list);
  combo.SetDroppedDown(false);
  const qorn::testing::TScreenPixels shown = qorn::testing::ClientAreaPixelsAsShown(window);
  const qorn::testing::TScreenPixels fresh = qorn::testing::ClientAreaPixelsPaintedAfresh(window);
  ASSERT_FALSE(shown.Pixels.empty());
  ASSERT_EQ(shown.Width, fresh.Width);
  ASSERT_EQ(shown.Height, fresh.Height);
  GetWindowRect(combo.GetHandle(), &field);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&field), 2);
  int spoilt = 0;
  for (int y = std::max<int>(0, list.top); y < std::min<int>(shown.Height, list.bottom); ++y)
    for (int x = std::max<int>(0, list.left); x < std::min<int>(shown.Width, list.right); ++x)
      if (!PtInRect(&field, POINT{x, y}) && shown.At(x, y) != fresh.At(x, y)) ++spoilt;
  EXPECT_EQ(spoilt, 0) << "pixels under the closed list differ from a fresh paint; as they showed: " << shot;
  EXPECT_TRUE(qorn::testing::SavePixels(shown, shot));
  if (spoilt != 0) {
    std::filesystem::path freshShot = shot;
    freshShot.replace_extension(".fresh.png");
    qorn::testing::SavePixels(fresh, freshShot);
  }
}
