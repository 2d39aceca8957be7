#include "actions/ActionCatalog.h"

#include <algorithm>
#include <array>
#include <stdexcept>

// The makers live with each type's Windows code; the native build has no windows
// and runs no real action, and checks the table alone.
#ifdef _WIN32
#define ACTION_MAKERS(frame, executor) frame, executor
#else
#define ACTION_MAKERS(frame, executor) nullptr, nullptr
#endif

namespace Actions {
TActionFrame* MakeVolumeFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeVolumeExecutor(const TActionServices& services);
TActionFrame* MakeWindowsFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeWindowsExecutor(const TActionServices& services);
TActionFrame* MakeKeysLayoutsFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeKeysExecutor(const TActionServices& services);
std::unique_ptr<IActionExecutor> MakeProgramsExecutor(const TActionServices& services);
TActionFrame* MakeWinampFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeWinampExecutor(const TActionServices& services);
TActionFrame* MakeBrightnessFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeBrightnessExecutor(const TActionServices& services);
TActionFrame* MakeWallpaperFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeWallpaperExecutor(const TActionServices& services);
TActionFrame* MakeProgramsFrame(TComponent* owner);
TActionFrame* MakeFoldersFrame(TComponent* owner);
TActionFrame* MakeWebFrame(TComponent* owner);
TActionFrame* MakeDocumentsFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeFoldersExecutor(const TActionServices& services);
std::unique_ptr<IActionExecutor> MakeWebExecutor(const TActionServices& services);
std::unique_ptr<IActionExecutor> MakeDocumentsExecutor(const TActionServices& services);
TActionFrame* MakePowerFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakePowerExecutor(const TActionServices& services);
TActionFrame* MakeScrollFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeScrollExecutor(const TActionServices& services);
TActionFrame* MakeMacrosFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeQuickMacrosExecutor(const TActionServices& services);
TActionFrame* MakeCursorFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeCursorExecutor(const TActionServices& services);
TActionFrame* MakeMediaPlayerFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeMediaPlayerExecutor(const TActionServices& services);
TActionFrame* MakeAudioCdFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeAudioCdExecutor(const TActionServices& services);
TActionFrame* MakeOtherToolsFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeOtherToolsExecutor(const TActionServices& services);
TActionFrame* MakeNetworkFrame(TComponent* owner);
std::unique_ptr<IActionExecutor> MakeNetworkExecutor(const TActionServices& services);
}  // namespace Actions

namespace {

using F = TActionFamily;
using namespace Actions;
constexpr TCodeRange None{};

// family, codes, base, silent codes, page, group, item, caption number, designed caption, picture, makers
// clang-format off
constexpr std::array<TActionType, ActionFamilyCount> Catalog{{
    {F::Winamp, {10, 20}, 10, {10, 20}, 11, 0, 0, 10, L"Winamp", L"WinampPicture",
     ACTION_MAKERS(MakeWinampFrame, MakeWinampExecutor)},
    {F::Volume, {21, 24}, 20, {21, 24}, 12, 0, 1, 11, L"Громкость", L"VolumePicture",
     ACTION_MAKERS(MakeVolumeFrame, MakeVolumeExecutor)},
    {F::MediaPlayers, {31, 37}, 30, {31, 37}, 13, 0, 2, 12, L"Медиаплееры", L"MediaPlayerPicture",
     ACTION_MAKERS(MakeMediaPlayerFrame, MakeMediaPlayerExecutor)},
    {F::AudioCd, {91, 99}, 0, None, 14, 0, 3, 13, L"Аудио CD", L"AudioCdPicture",
     ACTION_MAKERS(MakeAudioCdFrame, MakeAudioCdExecutor)},
    {F::Folders, {41, 48}, 40, None, 21, 1, 0, 20, L"Папки", L"FoldersPicture",
     ACTION_MAKERS(MakeFoldersFrame, MakeFoldersExecutor)},
    {F::Programs, {51, 59}, 50, None, 22, 1, 1, 21, L"Программы", L"ProgramsPicture",
     ACTION_MAKERS(MakeProgramsFrame, MakeProgramsExecutor)},
    {F::Power, {61, 68}, 60, None, 23, 1, 2, 22, L"Питание", L"PowerPicture",
     ACTION_MAKERS(MakePowerFrame, MakePowerExecutor)},
    {F::Web, {71, 79}, 70, None, 24, 1, 3, 23, L"Интернет", L"WebPicture",
     ACTION_MAKERS(MakeWebFrame, MakeWebExecutor)},
    {F::Windows, {80, 89}, 0, None, 25, 1, 4, 24, L"Окна", L"WindowsPicture",
     ACTION_MAKERS(MakeWindowsFrame, MakeWindowsExecutor)},
    {F::OtherTools, {101, 109}, 100, {102, 102}, 26, 1, 5, 25, L"Разное", L"OtherToolsPicture",
     ACTION_MAKERS(MakeOtherToolsFrame, MakeOtherToolsExecutor)},
    {F::Documents, {110, 120}, 110, None, 27, 1, 6, 26, L"Документы", L"DocumentsPicture",
     ACTION_MAKERS(MakeDocumentsFrame, MakeDocumentsExecutor)},
    {F::Network, {151, 159}, 150, None, 28, 1, 7, 27, L"Сеть", L"NetworkPicture",
     ACTION_MAKERS(MakeNetworkFrame, MakeNetworkExecutor)},
    {F::Wallpaper, {171, 179}, 170, {172, 172}, 29, 1, 8, 28, L"Обои", L"WallpaperPicture",
     ACTION_MAKERS(MakeWallpaperFrame, MakeWallpaperExecutor)},
    {F::Brightness, {181, 189}, 180, None, 30, 1, 9, 29, L"Яркость монитора", L"BrightnessPicture",
     ACTION_MAKERS(MakeBrightnessFrame, MakeBrightnessExecutor)},
    {F::KeysLayouts, {121, 129}, 120, {121, 122}, 31, 2, 0, 31, L"Клавиши и раскладки", L"KeysLayoutsPicture",
     ACTION_MAKERS(MakeKeysLayoutsFrame, MakeKeysExecutor)},
    {F::Scrolling, {131, 139}, 130, {131, 139}, 32, 2, 1, 32, L"Прокрутка", L"ScrollPicture",
     ACTION_MAKERS(MakeScrollFrame, MakeScrollExecutor)},
    {F::QuickMacros, {141, 149}, 140, None, 33, 2, 2, 33, L"Макросы", L"MacrosPicture",
     ACTION_MAKERS(MakeMacrosFrame, MakeQuickMacrosExecutor)},
    {F::Cursor, {161, 169}, 160, {161, 169}, 34, 2, 3, 34, L"Курсор мыши", L"CursorPicture",
     ACTION_MAKERS(MakeCursorFrame, MakeCursorExecutor)},
}};
// clang-format on

#ifdef _WIN32
// A type is its files and its row: a row without its page or its executor is not a type yet.
static_assert(std::ranges::all_of(Catalog, [](const TActionType& t) { return t.MakeFrame && t.MakeExecutor; }),
              "every action type has its frame and its executor");
#endif

template <class Pred>
const TActionType* find(Pred pred) {
  auto it = std::find_if(Catalog.begin(), Catalog.end(), pred);
  return it == Catalog.end() ? nullptr : &*it;
}

}  // namespace

std::span<const TActionType> ActionCatalog() { return Catalog; }

const TActionType* ActionTypeOfCode(int code) {
  return find([code](const TActionType& t) { return t.Codes.Holds(code); });
}

const TActionType* ActionTypeOfPage(int pageCode) {
  return find([pageCode](const TActionType& t) { return t.PageCode == pageCode; });
}

const TActionType* ActionTypeOfGroupItem(int group, int item) {
  return find([&](const TActionType& t) { return t.Group == group && t.Item == item; });
}

const TActionType& ActionTypeOf(TActionFamily family) {
  if (const TActionType* t = find([family](const TActionType& t) { return t.Family == family; })) return *t;
  throw std::out_of_range("no such action family");
}

std::string GroupCaptionKey(const TActionType& type) { return "Groups.Group" + std::to_string(type.GroupNumber); }

std::optional<TDispatchTarget> DispatchTargetOf(int code) {
  if (const TActionType* t = ActionTypeOfCode(code)) return TDispatchTarget{t->Family, code - t->Base};
  return std::nullopt;
}

bool IsSilentCode(int code) {
  const TActionType* t = ActionTypeOfCode(code);
  return t && t->Silent.Holds(code);
}

int CategoryPictureOf(int code) {
  const TActionType* t = ActionTypeOfCode(code);
  return t ? 1 + static_cast<int>(t - Catalog.data()) : NoActionPicture;
}
