#include "actions/keys/KeysAction.h"

#include "actions/ActionServices.h"
#include "actions/SyntheticInput.h"
#include "actions/TargetWindow.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <algorithm>
#include <set>

namespace Actions {

namespace {

constexpr UINT LayoutRequestLimitMs = 250;

std::uint32_t ScanOf(std::uint8_t vk) { return ScanCodeOf(vk); }

std::wstring LocaleName(LCID locale) {
  wchar_t name[256]{};
  return GetLocaleInfoW(locale, LOCALE_SLANGUAGE, name, 256) > 0 ? name : L"";
}

class TSystemLayouts : public IKeyboardLayouts {
 public:
  std::vector<THkl> Installed() override {
    HKL list[260];
    const int n = GetKeyboardLayoutList(260, list);
    std::vector<THkl> out;
    for (int i = 0; i < n; ++i) out.push_back(reinterpret_cast<THkl>(list[i]));
    return out;
  }
  THkl Load(const std::string& name) override {
    return reinterpret_cast<THkl>(LoadKeyboardLayoutW(AnsiToString(name).c_str(), KLF_ACTIVATE));
  }
  void Unload(THkl layout) override { UnloadKeyboardLayout(reinterpret_cast<HKL>(layout)); }
  THkl ActiveInFront() override {
    HWND front = GetForegroundWindow();
    return reinterpret_cast<THkl>(GetKeyboardLayout(front ? GetWindowThreadProcessId(front, nullptr) : 0));
  }
  void RequestInFront(THkl layout) override {
    HWND front = GetForegroundWindow();
    if (!front) return;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(front, WM_INPUTLANGCHANGEREQUEST, 2, static_cast<LPARAM>(layout), SMTO_ABORTIFHUNG,
                        LayoutRequestLimitMs, &result);
  }
  std::wstring LanguageName(THkl layout) override { return LocaleName(MAKELCID(LOWORD(layout), SORT_DEFAULT)); }
};

}  // namespace

IKeyboardLayouts& SystemKeyboardLayouts() {
  static TSystemLayouts layouts;
  return layouts;
}

std::vector<TLanguageEntry> FullLanguageList() {
  std::vector<TLanguageEntry> list;
  std::set<std::wstring> seen;
  for (std::uint32_t id = 1000; id <= 32768; ++id) {
    // The pseudo-locales of no language (the user's default 0x400, the system's
    // 0x800, ...) name whatever language is set: listed first they would take that
    // language's line, and their id is no layout to load.
    if (PRIMARYLANGID(id) == LANG_NEUTRAL) continue;
    std::wstring name = LocaleName(id);
    if (name.empty() || !seen.insert(name).second) continue;
    list.push_back({std::move(name), id});
  }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  return list;
}

void TKeysExecutor::noticeActiveLayout(TActionContext& context) {
  context.Notice = layouts_.LanguageName(layouts_.ActiveInFront());
}

void TKeysExecutor::toggleTemporary(std::uint32_t localeId) {
  if (!temporary_) {
    const auto installed = layouts_.Installed();
    const IKeyboardLayouts::THkl before = layouts_.ActiveInFront();
    const IKeyboardLayouts::THkl loaded = layouts_.Load(LayoutNameOf(localeId));
    // A layout that did not load leaves nothing to unload on the next press.
    if (!loaded) return;
    temporary_ = loaded;
    temporaryAdded_ = std::find(installed.begin(), installed.end(), loaded) == installed.end();
    before_ = before;
    // Loading switches only our own thread: the program in front is asked too.
    layouts_.RequestInFront(loaded);
    return;
  }
  // The user's own layouts stay: only one this action added goes again.
  if (temporaryAdded_) layouts_.Unload(temporary_);
  temporary_ = 0;
  temporaryAdded_ = false;
  if (before_) layouts_.RequestInFront(before_);
  before_ = 0;
}

void TKeysExecutor::Execute(int subCode, int, TActionContext& context) {
  switch (static_cast<TKeysCode>(subCode)) {
    case TKeysCode::Emulate:
      SyntheticInput().Send(ChordInput(ReadKeyChord(context.Params)));
      return;
    case TKeysCode::SendToWindow: {
      const TWindowKey key = ReadWindowKey(context.Params);
      HWND wnd = FindKeyTargetWindow(AnsiToString(key.Class), AnsiToString(key.Title));
      if (!wnd) return;
      for (const TKeyMessage& m : WindowKeyMessages(key.Chord, ScanOf))
        PostMessageW(wnd, m.Up ? WM_KEYUP : WM_KEYDOWN, m.Vk, static_cast<LPARAM>(m.LParam));
      return;
    }
    case TKeysCode::SwitchLayout:
      if (const auto hkl = ReadLayoutHandle(context.Params)) {
        layouts_.RequestInFront(static_cast<IKeyboardLayouts::THkl>(*hkl));
        noticeActiveLayout(context);
      }
      return;
    case TKeysCode::TemporaryLayout:
      if (const auto id = ReadLocaleId(context.Params)) {
        toggleTemporary(*id);
        noticeActiveLayout(context);
      }
      return;
    case TKeysCode::NextLayout:
      layouts_.RequestInFront(1);  // HKL_NEXT
      noticeActiveLayout(context);
      return;
  }
}

std::unique_ptr<IActionExecutor> MakeKeysExecutor(const TActionServices&) {
  return std::make_unique<TKeysExecutor>(SystemKeyboardLayouts());
}

}  // namespace Actions
