#include "tenvora/HeldModifiers.h"

namespace qorn::tenvora {

namespace {

// LWin, LAlt, RAlt, RWin: a tap of them alone opens a menu.
bool OpensAMenu(int position) { return position >= 3 && position <= 6; }

}  // namespace

void HeldModifiers::Down(int position, bool taken) {
  if (!Valid(position)) return;
  const bool repeat = lastDown_ == position && userHolds_.test(position);
  lastDown_ = position;
  if (!repeat) {
    behindNeutral_.reset(position);
    systemHolds_.reset(position);
  }
  userHolds_.set(position);
  if (!taken) systemHolds_.set(position);
}

bool HeldModifiers::Up(int position) {
  lastDown_ = 0;
  if (!Valid(position)) return false;
  const bool behindNeutral = behindNeutral_.test(position) && systemHolds_.test(position);
  userHolds_.reset(position);
  systemHolds_.reset(position);
  behindNeutral_.reset(position);
  return behindNeutral;
}

void HeldModifiers::OtherKey(bool down, bool taken) {
  lastDown_ = 0;
  if (!down || !taken) return;
  for (int position = 1; position < Positions; ++position)
    if (OpensAMenu(position) && systemHolds_.test(position)) behindNeutral_.set(position);
}

bool HeldModifiers::PressedAgain(int position) {
  if (!Valid(position) || !userHolds_.test(position)) return false;
  systemHolds_.set(position);
  if (OpensAMenu(position)) behindNeutral_.set(position);
  return true;
}

}  // namespace qorn::tenvora
