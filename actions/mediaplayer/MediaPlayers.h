// The media players as they run on this machine: the road to a player's window
// for the command table (PlayerCommands.h), whether a player runs, and what it
// tells of its track, each through its own way of handing over the title (a
// WM_COPYDATA reply, a buffer it writes into, a window text, a global atom, a
// shared memory block, its playlist file).
//
// GUI thread only. Every message to a player is bounded (WinampMessageTimeoutMs):
// a player that hangs answers 0.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "actions/mediaplayer/PlayerCommands.h"
#include "actions/winamp/WinampControl.h"
#include "vcl/Win.h"

class TShellLauncher;

// Sends to the player's window, looked up again on every message.
class TPlayerWindowLink final : public IPlayerLink {
 public:
  // program: what RunProgram starts (Foobar2000), through the launcher when given.
  TPlayerWindowLink(TPlayer player, std::wstring program = {}, TShellLauncher* launcher = nullptr);
  ~TPlayerWindowLink() override;

  HWND Window() const;
  std::int64_t Send(unsigned msg, std::uint64_t wParam, std::int64_t lParam) override;
  void SendToForeground(unsigned msg, std::uint64_t wParam, std::int64_t lParam) override;
  void PressKey(std::uint16_t vk) override;
  void RunProgram(std::wstring_view arguments) override;
  IWinampLink& Winamp() override;
  TWinampControl& WinampControl() { return winamp_; }

 private:
  class TWinampAdapter;
  TPlayer player_;
  std::wstring program_;
  TShellLauncher* launcher_;
  TWinampControl winamp_;
  std::unique_ptr<TWinampAdapter> adapter_;
};

// Whether the player runs: its window is there; a Winamp-like player answers its
// version; Foobar2000 runs from path (compared without case); XBMC always counts
// as running; any other name does not.
bool PlayerRunning(std::string_view name, const std::wstring& path);
// The full path of the last running program whose path ends with fileName (without
// case); empty when none does.
std::wstring FindRunningProgram(std::wstring_view fileName);

// A hidden window that takes the title a player hands over as WM_COPYDATA
// (dwData 0x3000, at most 255 characters kept) while a query to it is under way.
class TDataExchangeWnd {
 public:
  TDataExchangeWnd();
  ~TDataExchangeWnd();
  TDataExchangeWnd(const TDataExchangeWnd&) = delete;
  TDataExchangeWnd& operator=(const TDataExchangeWnd&) = delete;
  HWND Handle() const { return wnd_; }
  const std::wstring& Received() const { return received_; }
  void Clear() { received_.clear(); }

 private:
  HWND wnd_ = nullptr;
  std::wstring received_;
};

// Reads what a player tells (not iTunes: ITunesPlayer.h); zeros and an empty
// title for a player that does not run or has no information routine.
class TPlayerInfoReader {
 public:
  TPlayerInfoReader();
  ~TPlayerInfoReader();
  // kmplayerPath: KMPlayer's program (its playlist file is written beside it).
  TPlayerInfo Read(TPlayer player, const std::wstring& kmplayerPath);
  // Where BSPlayer was told to write its file name (below 4 GB); null when no
  // such memory could be had (then it has no title).
  const void* BSPlayerBuffer() const { return bsBuffer_; }

 private:
  std::wstring jetAudioTitle(TPlayerWindowLink& link);
  std::wstring bsPlayerTitle(TPlayerWindowLink& link);
  std::wstring apolloTitle(TPlayerWindowLink& link);
  std::wstring zoomTitle(TPlayerWindowLink& link);
  std::wstring aimpTitle(TPlayerWindowLink& link);
  std::wstring kmplayerTitle(TPlayerWindowLink& link, int track, const std::wstring& kmplayerPath);

  std::unique_ptr<TDataExchangeWnd> exchange_;  // made on first use
  void* bsBuffer_ = nullptr;
};

// Memory of size bytes at an address below 4 GB (a 32-bit program writes to the
// address it is given as a 32-bit word); null when the address space has none.
void* AllocateBelow4GB(std::size_t size);
