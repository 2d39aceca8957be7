// Drives a player that offers Winamp's public window interface (Winamp itself,
// and players that copy it under the same window class): menu commands as
// WM_COMMAND, queries and settings as WM_USER messages (the player's IPC) to its
// main window, looked up again on every call. Also finds Winamp's folder, starts
// it, and finds the file of the current track (from the player's memory, else
// from its playlist file "winamp.m3u") with that file's tags and short text.
//
// Used on the GUI thread only. Every message to the player is bounded: a player
// that hangs makes a query answer 0 instead of stopping the program.
#pragma once
#include <string>

#include "actions/winamp/TrackTags.h"
#include "actions/winamp/WinampText.h"
#include "vcl/Win.h"

inline constexpr wchar_t WinampWindowClass[] = L"Winamp v1.x";

// The menu commands (WM_COMMAND wParam).
enum class TWinampCommand : unsigned {
  Play = 40045,
  Pause = 40046,  // a toggle: also resumes a paused track
  Stop = 40047,
  Next = 40048,
  Previous = 40044,
  Forward5s = 40148,
  Back5s = 40144,
  VolumeUp = 40058,
  VolumeDown = 40059,
  JumpToFile = 40194,  // opens the player's "Jump to file" window
  Close = 40001,
};

// The IPC numbers (WM_USER lParam).
enum class TWinampIpc : unsigned {
  Version = 0,
  PlayState = 104,  // 0 stopped, 1 playing, 3 paused
  Position = 105,   // wParam 0: position in ms; 1: length in seconds
  Seek = 106,
  WritePlaylist = 120,  // the player writes "winamp.m3u" in its folder
  Volume = 122,         // wParam 0..255 sets; -666 asks
  PlaylistLength = 124,
  PlaylistPosition = 125,  // from 0
  PlaylistFile = 211,      // wParam index: address of its file name in the player
};

inline constexpr unsigned WinampMessageTimeoutMs = 2000;
inline constexpr wchar_t WinampJumpWindowTitle[] = L"Jump to file";

class TWinampControl {
 public:
  explicit TWinampControl(std::wstring windowClass = WinampWindowClass) : windowClass_(std::move(windowClass)) {}

  HWND Window() const { return FindWindowW(windowClass_.c_str(), nullptr); }
  bool HasWindow() const { return Window() != nullptr; }

  // WM_COMMAND, sent or posted as the player expects each one.
  void Command(TWinampCommand command) const;
  // One IPC query (0 when there is no player or it does not answer).
  LRESULT Ipc(TWinampIpc ipc, WPARAM data = 0) const;

  int Version() const { return static_cast<int>(Ipc(TWinampIpc::Version)); }
  int PlayState() const { return static_cast<int>(Ipc(TWinampIpc::PlayState)); }
  int PlaylistLength() const { return static_cast<int>(Ipc(TWinampIpc::PlaylistLength)); }
  // The current entry counted from 1.
  int PlaylistPosition() const { return static_cast<int>(Ipc(TWinampIpc::PlaylistPosition)) + 1; }
  long long TrackPositionMs() const { return static_cast<int>(Ipc(TWinampIpc::Position, 0)); }
  long long TrackLengthSeconds() const { return static_cast<int>(Ipc(TWinampIpc::Position, 1)); }
  int GetVolume() const { return static_cast<int>(Ipc(TWinampIpc::Volume, static_cast<WPARAM>(-666))); }
  void SetVolume(int volume) const { Ipc(TWinampIpc::Volume, static_cast<WPARAM>(volume)); }
  void Seek(int seconds) const { Ipc(TWinampIpc::Seek, static_cast<WPARAM>(seconds * 1000)); }
  void WritePlaylist() const { Ipc(TWinampIpc::WritePlaylist); }

  // Play when stopped, pause (a toggle) when playing or paused; nothing with an
  // empty playlist.
  void PlayPause() const;
  // Minimizes a visible player window, brings a hidden one back and to the front.
  void ShowHide() const;

  // Winamp's folder with its backslash: the one set, else the 32-bit and then
  // the 64-bit uninstall key, else the open command of ".mp3"; looked up once.
  std::wstring Folder();
  // A folder to use from now on; empty forgets it and looks it up again.
  void SetFolder(const std::wstring& folder);
  // Starts Folder() + "Winamp.exe" (quoted, never found through the search path);
  // false when the folder is unknown or the start failed.
  bool Start(bool minimized);

  // The file name of the current entry, read from the player's memory.
  std::wstring FileOfCurrentEntry() const;
  // The current track's full path: from the player's memory, else from its
  // playlist file; empty when neither names one.
  std::wstring CurrentTrackFile();
  // The current file's name without folder and extension, "_" as blanks.
  std::wstring CurrentTrackTitle() { return TitleFromFileName(CurrentTrackFile()); }
  const TTrackTags& CurrentTags() { return tags_.Read(CurrentTrackFile()); }
  // "artist - title", or the file's title.
  std::wstring CurrentTrackText();
  int TagReads() const { return tags_.Reads(); }

 private:
  std::wstring windowClass_;
  std::wstring folder_;
  bool folderKnown_ = false;
  int writtenLength_ = 0;
  TPlaylistFileCache playlist_;
  TTrackTagCache tags_;
};

// The Winamp folder the registry names (both views of the uninstall key, then
// the ".mp3" open command); empty when none does.
std::wstring FindWinampFolder();
