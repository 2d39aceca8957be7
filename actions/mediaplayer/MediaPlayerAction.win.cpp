#include "actions/mediaplayer/MediaPlayerAction.h"

#include "actions/mediaplayer/MediaPlayers.h"
#include "actions/ShellLauncher.h"
#include "controls/visual/HTMLText.h"
#include "displays/OnScreenDisplays.h"
#include "model/ExtSettings.h"
#include "vcl/Clock.h"
#include "vcl/System.h"
#include "vcl/Trace.h"

namespace Actions {

namespace {

constexpr unsigned StartPollMs = 100;

bool ShowsInfoAfterCommand(TPlayer p) {
  switch (p) {
    case TPlayer::JetAudio:
    case TPlayer::Quintessential:
    case TPlayer::BSPlayer:
    case TPlayer::Apollo:
    case TPlayer::ZoomPlayer:
    case TPlayer::KMPlayer:
    case TPlayer::AIMP: return true;
    default: return false;
  }
}

// A player that has a window of its own to wait for once it is started.
bool HasOwnWindow(TPlayer p) { return p != TPlayer::Foobar2000 && p != TPlayer::Xbmc && p != TPlayer::BzrPlayer; }

}  // namespace

TMediaPlayerAction::TMediaPlayerAction(const TActionServices& services, TITunesFactory factory)
    : services_(services),
      failures_(services.Texts, services.FullScreen),
      launcher_(std::make_unique<TShellLauncher>()),
      reader_(std::make_unique<TPlayerInfoReader>()),
      itunes_(std::make_unique<TITunesWorkers>(std::move(factory),
                                              [this](TPlayerCommand command, const TPlayerInfo& info) {
                                                show(L"iTunes", info, command);
                                              })),
      waitTimer_(std::make_unique<TTimer>(nullptr)) {
  waitTimer_->SetEnabled(false);
  waitTimer_->SetInterval(StartPollMs);
  waitTimer_->OnTimer = [this](TObject*) { waitTick(); };
}

TMediaPlayerAction::~TMediaPlayerAction() = default;

void TMediaPlayerAction::WaitForStarts() { launcher_->WaitIdle(); }

std::wstring TMediaPlayerAction::path(const std::string& name) const {
  if (!services_.Settings) return {};
  return AnsiToString(GetIniStg(&services_.Settings->MediaPlayerSettings, PlayerPathSetting(name)));
}

void TMediaPlayerAction::tellNotRunning(const std::string& name) {
  failures_.Teller()({L"PlayerNotRunning", L"The player is not running:", AnsiToString(name)});
}

void TMediaPlayerAction::startProgram(const std::wstring& program) {
  launcher_->Post(L"media player start", [program] {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) Trace(L"Media player: could not start " + program);
  });
}

void TMediaPlayerAction::Execute(int subCode, int, TActionContext& context) {
  if (subCode < 1 || subCode > 7) return;
  const auto command = static_cast<TPlayerCommand>(subCode);
  const TMediaPlayerParams p = ReadMediaPlayerParams(context.Params);
  const std::optional<TPlayer> player = PlayerOfName(p.Player);
  if (!player) return;
  const std::wstring program = path(p.Player);
  const int amount = PlayerAmount(p, command);

  bool available = false, started = false;
  if (p.NeedExec) {
    if (PlayerRunning(p.Player, program)) {
      available = true;
    } else if (!program.empty()) {
      startProgram(program);
      available = started = true;
    }
  }

  if (*player == TPlayer::Foobar2000) {
    std::wstring foobar = program;
    if (foobar.empty()) {
      foobar = FindRunningProgram(L"foobar2000.exe");
      if (!foobar.empty()) available = true;
    }
    if (available || (!foobar.empty() && PlayerRunning(p.Player, foobar))) {
      TPlayerWindowLink link(*player, foobar, launcher_.get());
      RunPlayerCommand(*player, command, amount, link);
    } else {
      tellNotRunning(p.Player);
    }
    return;
  }
  if (*player == TPlayer::ITunes) {
    if (!p.NeedExec && !PlayerRunning(p.Player, {})) return tellNotRunning(p.Player);
    // The automation object starts iTunes itself when it is not running.
    itunes_->Start(command, amount, p.ShowOsd);
    return;
  }
  if (started && HasOwnWindow(*player)) {
    pending_.push_back({*player, p.Player, command, amount, p.ShowOsd, ClockNowMs() + PlayerStartWaitMs});
    waitTimer_->SetEnabled(true);
    return;
  }
  run(*player, p.Player, command, amount, p.ShowOsd);
}

void TMediaPlayerAction::run(TPlayer player, const std::string& name, TPlayerCommand command, int amount,
                             bool showOsd) {
  // BZR Player has no window to look for: whether it runs is never known.
  if (player != TPlayer::BzrPlayer && !PlayerRunning(name, {})) return tellNotRunning(name);
  TPlayerWindowLink link(player, {}, launcher_.get());
  RunPlayerCommand(player, command, amount, link);
  if (!showOsd || !ShowsInfoAfterCommand(player) || command == TPlayerCommand::Volume) return;
  show(AnsiToString(name), reader_->Read(player, path("KMPlayer")), command);
}

void TMediaPlayerAction::waitTick() {
  const std::uint64_t now = ClockNowMs();
  std::vector<TPending> still;
  std::vector<TPending> ready;
  for (TPending& p : pending_) {
    if (PlayerRunning(p.name, {}))
      ready.push_back(std::move(p));
    else if (now < p.deadline)
      still.push_back(std::move(p));
    else {
      Trace(L"Media player: " + AnsiToString(p.name) + L" had no window within 5 s of its start; its command is dropped");
      tellNotRunning(p.name);
    }
  }
  pending_ = std::move(still);
  if (pending_.empty()) waitTimer_->SetEnabled(false);
  for (const TPending& p : ready) run(p.player, p.name, p.command, p.amount, p.showOsd);
}

void TMediaPlayerAction::show(std::wstring_view player, const TPlayerInfo& info, TPlayerCommand command) {
  if (services_.FullScreen && services_.FullScreen()) return;
  const TPlayerNotice n = MakePlayerNotice(player, info, command, services_.Texts);
  const std::wstring title = Flat::EscapeHTMLText(n.Title);
  if (n.Kind == TPlayerNotice::TKind::Track) OnScreenDisplays().ShowPopup(n.Caption, n.Position, n.Time, title, 0, 0);
  if (n.Kind == TPlayerNotice::TKind::Seek)
    OnScreenDisplays().ShowPopupTrack(n.Caption, n.Position, n.Time, title, n.Percent);
}

}  // namespace Actions
