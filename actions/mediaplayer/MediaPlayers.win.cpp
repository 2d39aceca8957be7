#include "actions/mediaplayer/MediaPlayers.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "actions/ShellLauncher.h"
#include "actions/SyntheticInput.h"
#include "services/ProcessList.h"
#include "vcl/System.h"
#include "vcl/Trace.h"
#include "vcl/WindowHost.h"

namespace {

constexpr ULONG_PTR JetAudioTitleData = 0x3000;
constexpr ULONG_PTR BSPlayerFileNameData = 0x1010B;
constexpr std::size_t BSPlayerBufferSize = 260;
constexpr std::size_t KeptTitleLength = 255;

std::optional<std::int64_t> SendBounded(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!wnd) return std::nullopt;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(wnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, WinampMessageTimeoutMs, &result))
    return std::nullopt;
  return static_cast<std::int64_t>(static_cast<LRESULT>(result));
}

std::wstring Lower(std::wstring s) {
  std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return s;
}

// The same file whatever case or "..\" the user or the process list wrote it in.
std::wstring ComparablePath(const std::wstring& path) {
  std::error_code error;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), error);
  if (error) p = path;
  return Lower(p.lexically_normal().wstring());
}

}  // namespace

class TPlayerWindowLink::TWinampAdapter final : public IWinampLink {
 public:
  explicit TWinampAdapter(TWinampControl& c) : c_(c) {}
  void PlayPause() override { c_.PlayPause(); }
  void Next() override { c_.Command(TWinampCommand::Next); }
  void Previous() override { c_.Command(TWinampCommand::Previous); }
  void Stop() override { c_.Command(TWinampCommand::Stop); }
  void VolumeUp() override { c_.Command(TWinampCommand::VolumeUp); }
  void VolumeDown() override { c_.Command(TWinampCommand::VolumeDown); }
  std::int64_t PositionMs() override { return c_.TrackPositionMs(); }
  void Seek(std::int64_t seconds) override { c_.Seek(static_cast<int>(seconds)); }
  int Volume() override { return c_.GetVolume(); }
  void SetVolume(int volume) override { c_.SetVolume(volume); }
  int PlayState() override { return c_.PlayState(); }
  // 0, not the first entry, when no player answers.
  int PlaylistPosition() override { return c_.HasWindow() ? c_.PlaylistPosition() : 0; }
  int PlaylistLength() override { return c_.PlaylistLength(); }
  std::int64_t TrackLengthSeconds() override { return c_.TrackLengthSeconds(); }

 private:
  TWinampControl& c_;
};

TPlayerWindowLink::TPlayerWindowLink(TPlayer player, std::wstring program, TShellLauncher* launcher)
    : player_(player),
      program_(std::move(program)),
      launcher_(launcher),
      adapter_(std::make_unique<TWinampAdapter>(winamp_)) {}

TPlayerWindowLink::~TPlayerWindowLink() = default;

HWND TPlayerWindowLink::Window() const {
  const TPlayerWindow w = PlayerWindowOf(player_);
  return w.Class ? FindWindowW(w.Class, w.Title) : nullptr;
}

std::int64_t TPlayerWindowLink::Send(unsigned msg, std::uint64_t wParam, std::int64_t lParam) {
  return SendBounded(Window(), msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)).value_or(0);
}

void TPlayerWindowLink::SendToForeground(unsigned msg, std::uint64_t wParam, std::int64_t lParam) {
  SendBounded(GetForegroundWindow(), msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

void TPlayerWindowLink::PressKey(std::uint16_t vk) { ::PressKey(vk); }

void TPlayerWindowLink::RunProgram(std::wstring_view arguments) {
  if (program_.empty()) return;
  auto run = [program = program_, args = std::wstring(arguments)] {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", program.c_str(), args.c_str(), nullptr, SW_SHOWNA));
    if (result <= 32) Trace(L"Media player: could not start " + program + L" " + args);
  };
  if (launcher_)
    launcher_->Post(L"media player", std::move(run));
  else
    run();
}

IWinampLink& TPlayerWindowLink::Winamp() { return *adapter_; }

bool PlayerRunning(std::string_view name, const std::wstring& path) {
  const std::optional<TPlayer> player = PlayerOfName(name);
  if (!player) return false;
  switch (*player) {
    case TPlayer::Quintessential:
    case TPlayer::KMPlayer: return TWinampControl().Version() > 0;
    case TPlayer::Xbmc: return true;
    case TPlayer::BzrPlayer: return false;
    case TPlayer::Foobar2000: {
      if (path.empty()) return false;
      TacProcesses& list = Processes();
      list.Refresh();
      const std::wstring wanted = ComparablePath(path);
      for (int i = 0; i < list.Count(); ++i)
        if (ComparablePath(list.Items(i)->GetExePath()) == wanted) return true;
      return false;
    }
    default: return TPlayerWindowLink(*player).Window() != nullptr;
  }
}

std::wstring FindRunningProgram(std::wstring_view fileName) {
  TacProcesses& list = Processes();
  list.Refresh();
  const std::wstring end = Lower(std::wstring(fileName));
  std::wstring found;
  for (int i = 0; i < list.Count(); ++i) {
    const std::wstring& path = list.Items(i)->GetExePath();
    const std::wstring lower = Lower(path);
    if (lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0) found = path;
  }
  return found;
}

TDataExchangeWnd::TDataExchangeWnd() {
  wnd_ = AllocateHWnd([this](TMessage& m) {
    if (m.Msg == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m.LParam);
      if (data && data->dwData == JetAudioTitleData) {
        // A count of characters (ANSI, as the player writes it); never past the data.
        const std::size_t n = std::min<std::size_t>(data->cbData, KeptTitleLength);
        received_ = data->lpData ? AnsiToString(std::string_view(static_cast<const char*>(data->lpData), n)) : L"";
        if (const auto nul = received_.find(L'\0'); nul != std::wstring::npos) received_.resize(nul);
        m.Result = 1;
        return;
      }
    }
    DefaultWindowMessage(wnd_, m);
  });
}

TDataExchangeWnd::~TDataExchangeWnd() { DeallocateHWnd(wnd_); }

void* AllocateBelow4GB(std::size_t size) {
  // The lowest 64 KB granules are the system's; try the 32-bit space from 16 MB
  // on, one granule-aligned candidate every 16 MB, until one is free.
  for (std::uintptr_t at = 0x01000000; at < 0xFFFF0000u; at += 0x01000000) {
    void* p = VirtualAlloc(reinterpret_cast<void*>(at), size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!p) continue;
    if (reinterpret_cast<std::uintptr_t>(p) + size <= 0xFFFFFFFFu) return p;
    VirtualFree(p, 0, MEM_RELEASE);
  }
  return nullptr;
}

TPlayerInfoReader::TPlayerInfoReader() = default;

TPlayerInfoReader::~TPlayerInfoReader() {
  if (bsBuffer_) VirtualFree(bsBuffer_, 0, MEM_RELEASE);
}

TPlayerInfo TPlayerInfoReader::Read(TPlayer player, const std::wstring& kmplayerPath) {
  TPlayerWindowLink link(player);
  TPlayerInfo info = QueryPlayerInfo(player, link);
  if (player != TPlayer::Quintessential && player != TPlayer::KMPlayer && !link.Window()) return TPlayerInfo{};
  switch (player) {
    case TPlayer::JetAudio: info.Title = jetAudioTitle(link); break;
    case TPlayer::BSPlayer: info.Title = bsPlayerTitle(link); break;
    case TPlayer::Apollo: info.Title = apolloTitle(link); break;
    case TPlayer::ZoomPlayer: info.Title = zoomTitle(link); break;
    case TPlayer::AIMP: info.Title = aimpTitle(link); break;
    case TPlayer::KMPlayer: info.Title = kmplayerTitle(link, info.Track, kmplayerPath); break;
    case TPlayer::Quintessential: info.Title = link.WinampControl().FileOfCurrentEntry(); break;
    default: break;
  }
  return info;
}

std::wstring TPlayerInfoReader::jetAudioTitle(TPlayerWindowLink& link) {
  if (!exchange_) exchange_ = std::make_unique<TDataExchangeWnd>();
  exchange_->Clear();
  // The player answers with WM_COPYDATA to the window in wParam while this waits.
  SendBounded(link.Window(), 0x82E4, reinterpret_cast<WPARAM>(exchange_->Handle()), 11);
  return exchange_->Received();
}

std::wstring TPlayerInfoReader::bsPlayerTitle(TPlayerWindowLink& link) {
  if (!exchange_) exchange_ = std::make_unique<TDataExchangeWnd>();
  if (!bsBuffer_) bsBuffer_ = AllocateBelow4GB(BSPlayerBufferSize + 1);
  if (!bsBuffer_) return {};  // an address the player could not hold in its 32-bit word
  char* buffer = static_cast<char*>(bsBuffer_);
  std::fill(buffer, buffer + BSPlayerBufferSize + 1, '\0');
  std::uint32_t address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(buffer));
  COPYDATASTRUCT data{BSPlayerFileNameData, sizeof address, &address};
  SendBounded(link.Window(), WM_COPYDATA, reinterpret_cast<WPARAM>(exchange_->Handle()),
              reinterpret_cast<LPARAM>(&data));
  // The byte after the buffer stays NUL: the text ends inside what we own.
  return AnsiToString(std::string_view(buffer, strnlen(buffer, BSPlayerBufferSize)));
}

std::wstring TPlayerInfoReader::apolloTitle(TPlayerWindowLink& link) {
  const HWND titleWindow = reinterpret_cast<HWND>(static_cast<std::intptr_t>(link.Send(1027, 24, 0)));
  if (!titleWindow || !IsWindow(titleWindow)) return {};
  wchar_t text[256] = {};
  if (!SendBounded(titleWindow, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text))) return {};
  text[255] = L'\0';
  return text;
}

std::wstring TPlayerInfoReader::zoomTitle(TPlayerWindowLink& link) {
  const ATOM atom = static_cast<ATOM>(link.Send(0x8032, 0, 0x1000));
  if (!atom) return {};
  std::wstring name(2048, L'\0');
  const UINT n = GlobalGetAtomNameW(atom, name.data(), 2048);
  GlobalDeleteAtom(atom);
  name.resize(n);
  return name;
}

std::wstring TPlayerInfoReader::aimpTitle(TPlayerWindowLink& link) {
  if (!link.Window()) return {};
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"AIMP2_RemoteInfo");
  if (!mapping) return {};
  std::wstring title;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, AimpBlockSize)) {
    const auto* bytes = static_cast<const std::uint8_t*>(view);
    title = AimpFileName(std::span<const std::uint8_t>(bytes, AimpBlockSize)).value_or(L"");
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return title;
}

std::wstring TPlayerInfoReader::kmplayerTitle(TPlayerWindowLink& link, int track, const std::wstring& kmplayerPath) {
  link.WinampControl().WritePlaylist();
  if (kmplayerPath.empty()) return {};
  const std::filesystem::path file = std::filesystem::path(kmplayerPath).parent_path() / L"winamp.m3u";
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<std::string> entry = PlaylistEntry(text, track);
  return entry ? ResolvePlaylistEntry(AnsiToString(*entry), file.parent_path().wstring() + L"\\") : L"";
}
