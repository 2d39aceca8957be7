// The events of a chord and the extended-key flag each key gets.
#include <gtest/gtest.h>

#include "actions/SyntheticInput.h"

namespace {

TEST(SyntheticEvents, AChordIsPressedInOrderAndReleasedInReverse) {
  constexpr std::uint16_t Ctrl = 0x11, Shift = 0x10, Del = 0x2E;
  const std::vector<TInputEvent> want = {TInputEvent::KeyDown(Ctrl), TInputEvent::KeyDown(Shift),
                                         TInputEvent::KeyDown(Del),  TInputEvent::KeyUp(Del),
                                         TInputEvent::KeyUp(Shift),  TInputEvent::KeyUp(Ctrl)};
  EXPECT_EQ(ChordEvents({Ctrl, Shift, Del}), want);
  EXPECT_TRUE(ChordEvents({}).empty());
}

TEST(SyntheticEvents, ExtendedKeysCarryTheirFlag) {
  struct Case {
    std::uint16_t vk;
    bool extended;
  } cases[] = {
      {0x2E, true},   // Delete of the navigation block, not the keypad's
      {0x25, true},   {0x28, true}, {0x21, true}, {0x24, true}, {0x2D, true},
      {0x5B, true},   // left Windows key
      {0xA3, true},   {0xA5, true},  // right Ctrl, right Alt
      {0xA2, false},  {0xA4, false}, {0x11, false}, {0x10, false},
      {0xA6, true},   // Browser Back: first of the browser keys
      {0xA9, true},   {0xB2, true},  // Browser Stop, Media Stop
      {0xB7, true},   // Launch App2: last of the launch keys
      {0xB8, false},  {0xA5 + 0, true},
      {0x41, false},  {0x0D, false}, {0x60, false}, {0x6F, true}, {0x90, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExtendedVk(c.vk), c.extended) << std::hex << c.vk;
    EXPECT_EQ(TInputEvent::KeyDown(c.vk).Extended, c.extended) << std::hex << c.vk;
    EXPECT_TRUE(TInputEvent::KeyUp(c.vk).Up);
  }
}

}  // namespace
