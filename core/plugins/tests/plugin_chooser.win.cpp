// The first run's plug-in chooser as a user meets it: plug-in libraries, pictures
// and description files in a folder of the test, the window shown modally over a
// real host and answered by messages (a click on a line, on its box, the close
// box), its lines read from the list box and "plugins.db" read back.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/plugins/PluginSelectForm.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/PngCodec.h"
#include "vcl/Win.h"

namespace fs = std::filesystem;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;
using qorn::testing::WriteFileBytes;

namespace {

std::function<void()> whileOpen;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::move(whileOpen);
  whileOpen = nullptr;
  if (action) action();
}
// A window the test failed to answer ends the loop instead of hanging the run.
void CALLBACK AbortChooser(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  ADD_FAILURE() << "the chooser was still open";
  if (HWND w = FindWindowW(L"TPluginSelectForm", nullptr)) PostMessageW(w, WM_CLOSE, 0, 0);
}

std::string Picture(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  PngImageData image = PngImageData::Blank(PngColorType::RGB, size, size);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    // The codec keeps a pixel's bytes blue first.
    image.pixels[i] = b;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = r;
  }
  const auto bytes = EncodePng(image);
  return std::string(bytes.begin(), bytes.end());
}

fs::path TestDll(const char* name) { return fs::current_path() / "testdlls" / (std::string(name) + ".dll"); }

int Calls(const fs::path& lib, int which) {
  HMODULE m = GetModuleHandleW(lib.wstring().c_str());
  if (!m) return 0;  // never loaded: never enabled
  auto count = reinterpret_cast<int(__stdcall*)(int)>(reinterpret_cast<void*>(GetProcAddress(m, "CallCount")));
  return count(which);
}

// Three plug-ins: "a" with its own picture (24 pixels), "b" with none, "c" with
// none and a description file that has only its English line.
struct PluginChooser : ::testing::Test {
  TempDir dir{"pluginchooser"};
  fs::path plugins = dir / "plugins";
  fs::path settings = dir / "settings";
  std::vector<int> errors;
  std::unique_ptr<TPluginHost> host;
  int ticks = 0;

  void SetUp() override {
    fs::create_directories(plugins);
    fs::create_directories(settings);
    for (const char* name : {"a", "b", "c"}) fs::copy_file(TestDll("namedplugin"), plugins / (std::string(name) + ".dll"));
    WriteFileBytes(plugins / "a.png", Picture(24, 200, 30, 30));
    WriteFileBytes(plugins / "c_info.txt", "info_en=Remote control\r\n");
  }
  void MakeHost() {
    TPluginHost::Hooks hooks;
    hooks.errorMsg = [this](int kind) { errors.push_back(kind); };
    host = std::make_unique<TPluginHost>(plugins, settings, hooks);
    host->loadpluginslist();
    ASSERT_EQ(host->table().count, 3);
  }
  std::size_t Entry(const std::string& name) const {
    for (std::size_t i = 0; i < host->table().count; ++i)
      if (host->table().entries[i].name.str() == name) return i;
    ADD_FAILURE() << "no entry " << name;
    return 0;
  }
  // Shows the chooser, runs action once it is up.
  void Show(bool russianInterface, bool russianLanguage, std::function<void(TPluginSelectForm&)> action) {
    std::unique_ptr<TPluginSelectForm> form(CreateForm<TPluginSelectForm>(nullptr));
    form->Prepare(*host, russianInterface, russianLanguage, [this] { ++ticks; });
    whileOpen = [&] { action(*form); };
    SetTimer(nullptr, 0, 50, RunWhileOpen);
    const UINT_PTR guard = SetTimer(nullptr, 0, 15'000, AbortChooser);
    EXPECT_EQ(form->ShowModal(), mrOk);
    KillTimer(nullptr, guard);
  }
};

HWND List(TPluginSelectForm& form) { return form.PluginsList->GetHandle(); }

// The line that shows the plug-in of that table entry, by the lines' own data.
int LineOf(TPluginSelectForm& form, std::size_t entry) {
  const LRESULT count = SendMessageW(List(form), LB_GETCOUNT, 0, 0);
  for (LRESULT line = 0; line < count; ++line)
    if (SendMessageW(List(form), LB_GETITEMDATA, static_cast<WPARAM>(line), 0) == static_cast<LRESULT>(entry))
      return static_cast<int>(line);
  return -1;
}

void Click(TPluginSelectForm& form, int line, bool onTheBox) {
  RECT r{};
  ASSERT_NE(SendMessageW(List(form), LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r)), LB_ERR);
  const LPARAM at = MAKELPARAM(onTheBox ? r.left + 6 : (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(List(form), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(List(form), WM_LBUTTONUP, 0, at);
}

std::wstring Memo(TPluginSelectForm& form) {
  wchar_t text[256] = {};
  GetWindowTextW(form.plugininfo->GetHandle(), text, 256);
  return text;
}

int IconWidthOf(TPluginSelectForm& form, int line) {
  auto* item = form.Images->GetItems()->GetItem(line);
  return item ? item->GetPngImage()->GetWidth() : -1;
}

TEST_F(PluginChooser, EveryPluginHasALineWithItsPictureOrTheStandIn) {
  struct Case {
    bool noIcoShipped;
    int standInWidth;
  };
  // "NoIco.png" (20 pixels) for the plug-ins without a picture; without it too a blank one.
  for (const Case c : {Case{true, 20}, Case{false, 16}}) {
    if (c.noIcoShipped) WriteFileBytes(plugins / "NoIco.png", Picture(20, 90, 90, 90));
    else fs::remove(plugins / "NoIco.png");
    MakeHost();
    Show(false, false, [&](TPluginSelectForm& form) {
      EXPECT_EQ(SendMessageW(List(form), LB_GETCOUNT, 0, 0), 3);
      for (const char* name : {"a", "b", "c"}) {
        const std::size_t entry = Entry(std::string("Plugin ") + name);
        const int line = LineOf(form, entry);
        ASSERT_GE(line, 0) << name;
        EXPECT_EQ(form.Rows()[line].Name, std::wstring(L"Plugin ") + wchar_t(name[0]));
        EXPECT_EQ(form.Rows()[line].Author, std::wstring(L"Author ") + wchar_t(name[0]));
        EXPECT_EQ(form.Rows()[line].Version, L"2.0");
        EXPECT_EQ(IconWidthOf(form, line), name[0] == 'a' ? 24 : c.standInWidth) << name << " " << c.noIcoShipped;
      }
      EXPECT_EQ(SendMessageW(List(form), LB_GETCURSEL, 0, 0), 0) << "the first line is selected";
      PostMessageW(form.GetHandle(), WM_CLOSE, 0, 0);
    });
  }
}

TEST_F(PluginChooser, ATickSwitchesItsOwnPluginAtOnce) {
  MakeHost();
  const std::size_t b = Entry("Plugin b");  // no picture of its own
  const std::size_t a = Entry("Plugin a");
  Show(false, false, [&](TPluginSelectForm& form) {
    Click(form, LineOf(form, b), true);
    EXPECT_TRUE(form.PluginsList->GetChecked(LineOf(form, b)));
    EXPECT_EQ(host->table().entries[b].loaded, 1) << "enabled at once, before the window closes";
    EXPECT_EQ(Calls(host->table().entries[b].path, 0), 1);
    EXPECT_EQ(Calls(host->table().entries[a].path, 0), 0) << "no other plug-in";
    EXPECT_NE(ReadFileBytes(settings / "plugins.db").find("Plugin b =1\r\n"), std::string::npos);
    // Ticked on and off again: Disable, and "=0".
    Click(form, LineOf(form, a), true);
    Click(form, LineOf(form, a), true);
    EXPECT_EQ(Calls(host->table().entries[a].path, 1), 1);
    PostMessageW(form.GetHandle(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(ticks, 3);
  const std::string db = ReadFileBytes(settings / "plugins.db");
  EXPECT_NE(db.find("Plugin b =1\r\n"), std::string::npos) << db;
  EXPECT_NE(db.find("Plugin a =0\r\n"), std::string::npos) << db;
  EXPECT_NE(db.find("Plugin c =0\r\n"), std::string::npos) << db;
  EXPECT_TRUE(errors.empty());
}

TEST_F(PluginChooser, DescriptionFromTheFileElseFromThePlugin) {
  MakeHost();
  for (bool russian : {true, false}) {
    Show(russian, russian, [&](TPluginSelectForm& form) {
      Click(form, LineOf(form, Entry("Plugin c")), false);
      EXPECT_EQ(Memo(form), L"Remote control") << "only the English line: in every language; russian " << russian;
      Click(form, LineOf(form, Entry("Plugin a")), false);
      EXPECT_EQ(Memo(form), L"Built-in info of a") << "no file: the plug-in's own";
      EXPECT_FALSE(form.PluginsList->GetChecked(LineOf(form, Entry("Plugin a")))) << "a click beside the box ticks nothing";
      wchar_t caption[64] = {};
      GetWindowTextW(form.GetHandle(), caption, 64);
      EXPECT_STREQ(caption, russian ? L"Выберите плагины" : L"Select plugins");
      SendMessageW(form.btnOK->GetHandle(), BM_CLICK, 0, 0);
    });
  }
  EXPECT_EQ(host->table().entries[Entry("Plugin a")].enabled, 0);
}

TEST_F(PluginChooser, LooksFinished) {
  WriteFileBytes(plugins / "NoIco.png", Picture(20, 90, 90, 90));
  MakeHost();
  Show(false, false, [&](TPluginSelectForm& form) {
    Click(form, LineOf(form, Entry("Plugin c")), true);
    Click(form, LineOf(form, Entry("Plugin c")), false);
    qorn::testing::BringToFront(form.GetHandle());
    RedrawWindow(form.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form.GetHandle(), qorn::testing::ScreenshotDir() / "plugin_chooser.png"));
    SendMessageW(form.btnOK->GetHandle(), BM_CLICK, 0, 0);
  });
}

TEST(FirstRunPlugins, NoPluginNoWindow) {
  TempDir dir{"pluginchoosernone"};
  fs::create_directories(dir / "plugins");
  TPluginHost host(dir / "plugins", dir.path(), {});
  host.loadpluginslist();
  const UINT_PTR guard = SetTimer(nullptr, 0, 15'000, AbortChooser);
  EXPECT_FALSE(ChooseFirstRunPlugins(host, false, false));
  KillTimer(nullptr, guard);
}

}  // namespace
