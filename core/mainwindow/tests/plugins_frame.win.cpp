// The plug-ins page on its own, over plug-in libraries of the test in a folder of
// its own: the page lists, switches (by a click on a line's box) and describes
// them, "plugins.db" says what was switched, and its texts keep the main window's
// language keys.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/PluginsFrame.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "vcl/System.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TempDir;

namespace {

fs::path TestDll(const char* name) { return fs::current_path() / "testdlls" / (std::string(name) + ".dll"); }

int Calls(const fs::path& lib, int which) {
  HMODULE m = GetModuleHandleW(lib.wstring().c_str());
  if (!m) return 0;
  auto count = reinterpret_cast<int(__stdcall*)(int)>(reinterpret_cast<void*>(GetProcAddress(m, "CallCount")));
  return count ? count(which) : -1;
}

// "a" says it has settings, "b" does not, "r" refuses to start.
struct PluginsFrameOnItsOwn : ::testing::Test {
  TempDir dir{"pluginspage"};
  fs::path plugins = dir / "plugins";
  fs::path settings = dir / "settings";
  std::vector<int> errors;
  std::unique_ptr<TForm> form;
  TPluginsFrame* frame = nullptr;  // the form's
  Vy::TVyCheckList* list = nullptr;
  Flat::TFlatMemo* info = nullptr;
  Flat::TFlatButton* options = nullptr;
  std::unique_ptr<TPluginHost> host;

  void SetUp() override {
    fs::create_directories(plugins);
    fs::create_directories(settings);
    fs::copy_file(TestDll("namedplugin"), plugins / "a.dll");
    fs::copy_file(TestDll("namedplugin"), plugins / "b.dll");
    fs::copy_file(TestDll("refusingplugin"), plugins / "r.dll");
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 900, 460);
    frame = CreateFrame<TPluginsFrame>(form.get());
    frame->SetParent(form.get());
    frame->SetAlign(alClient);
    list = frame->pluginslist;
    info = frame->plugininfo;
    options = frame->pluginoptions;
    TPluginHost::Hooks hooks;
    hooks.errorMsg = [this](int kind) { errors.push_back(kind); };
    hooks.listChanged = [this] { frame->Refresh(); };
    host = std::make_unique<TPluginHost>(plugins, settings, hooks);
    TPageServices services;
    services.Plugins = host.get();
    frame->Use(services);
    form->Show();
    host->loadpluginslist();
    ASSERT_EQ(host->table().count, 3);
  }
  int Line(const std::string& name) const {
    for (std::size_t i = 0; i < host->table().count; ++i)
      if (host->table().entries[i].name.str() == name) return static_cast<int>(i);
    ADD_FAILURE() << "no plug-in " << name;
    return -1;
  }
  void Click(int line, bool onTheBox) {
    const TRect r = list->ItemRect(line);
    const LPARAM at = MAKELPARAM(onTheBox ? r.Left + 6 : r.Left + 60, (r.Top + r.Bottom) / 2);
    SendMessageW(list->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list->GetHandle(), WM_LBUTTONUP, 0, at);
    Pump(10ms);
  }
  std::wstring Memo() const { return info->GetText(); }
  std::string Db() const { return ReadFileBytes(settings / "plugins.db"); }
};

TEST_F(PluginsFrameOnItsOwn, ListsEveryPluginInTableOrderAndDescribesTheSelectedOne) {
  ASSERT_EQ(list->GetItems()->Count(), 3);
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(list->GetItems()->Get(line), AnsiToString(host->table().entries[line].name.view()));
    EXPECT_FALSE(list->GetItemChecked(line)) << "no plugins.db: none switched on";
  }
  EXPECT_EQ(Memo(), L"none");
  EXPECT_FALSE(options->GetEnabled());

  Click(Line("Plugin a"), false);
  EXPECT_EQ(Memo(), L"2.0\r\n\r\nBuilt-in info of a");
  EXPECT_TRUE(options->GetEnabled()) << "a says it has settings";
  Click(Line("Plugin b"), false);
  EXPECT_EQ(Memo(), L"2.0\r\n\r\nBuilt-in info of b");
  EXPECT_FALSE(options->GetEnabled());
  Click(Line("Refusing Plugin"), false);
  EXPECT_EQ(Memo(), L"") << "neither version nor description: nothing";
  EXPECT_FALSE(list->GetItemChecked(Line("Plugin b"))) << "a click beside the box switches nothing";
  EXPECT_FALSE(fs::exists(settings / "plugins.db"));
}

TEST_F(PluginsFrameOnItsOwn, ATickSwitchesThatPluginAtOnceAndSavesIt) {
  const int b = Line("Plugin b");
  const fs::path bPath = host->table().entries[b].path;
  Click(b, true);
  EXPECT_TRUE(list->GetItemChecked(b));
  EXPECT_EQ(host->table().entries[b].loaded, 1);
  EXPECT_EQ(Calls(bPath, 0), 1) << "Enable";
  EXPECT_EQ(Calls(host->table().entries[Line("Plugin a")].path, 0), 0) << "only the ticked one";
  EXPECT_NE(Db().find("Plugin b =1\r\n"), std::string::npos) << Db();
  EXPECT_NE(Db().find("Plugin a =0\r\n"), std::string::npos) << Db();

  // One that will not start is unticked again, saved off, and the user told.
  const int r = Line("Refusing Plugin");
  Click(r, true);
  EXPECT_FALSE(list->GetItemChecked(r));
  EXPECT_NE(Db().find("Refusing Plugin =0\r\n"), std::string::npos) << Db();
  EXPECT_EQ(errors, std::vector<int>{2});
  EXPECT_TRUE(list->GetItemChecked(b)) << "the others keep their ticks";

  Click(b, true);
  EXPECT_FALSE(list->GetItemChecked(b));
  EXPECT_EQ(Calls(bPath, 1), 1) << "Disable";
  EXPECT_NE(GetModuleHandleW(bPath.wstring().c_str()), nullptr) << "the library stays loaded";
  EXPECT_NE(Db().find("Plugin b =0\r\n"), std::string::npos) << Db();
}

// Switched on in "plugins.db" but refusing at start: listed unticked, and told.
TEST_F(PluginsFrameOnItsOwn, APluginThatRefusesAtStartIsListedOffAndTold) {
  qorn::testing::WriteFileBytes(settings / "plugins.db", "Refusing Plugin =1\r\nPlugin a =1\r\n");
  host->loadpluginslist();
  EXPECT_FALSE(list->GetItemChecked(Line("Refusing Plugin"))) << "ticked, and dead";
  EXPECT_TRUE(list->GetItemChecked(Line("Plugin a")));
  EXPECT_EQ(errors, std::vector<int>{2}) << "Can't load plugin";
}

TEST_F(PluginsFrameOnItsOwn, ItsTextsTranslateUnderTheMainWindowsKeys) {
  TLanguage language(fs::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* name : {L"English", L"Russian"}) {
    ASSERT_TRUE(language.SetLanguage(name));
    TranslateComponents(language, *frame);
    EXPECT_EQ(options->GetCaption(), language.GetLngString(L"MainForm.pluginoptions", L"?"));
  }
}

}  // namespace
