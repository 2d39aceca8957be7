// The network binding: its name and kind, and the steps of each sub-code from the
// state the connection is in.
#include <gtest/gtest.h>

#include "actions/network/NetworkCommand.h"

namespace {

using S = TNetworkStep;

TEST(NetworkCommand, NameAndKindReadBackAsWritten) {
  const std::string params = WriteNetworkParams("", "Home ISP", TConnectionKind::DialUp);
  EXPECT_EQ(params, "conname:Home ISP;conname|conntype:1;conntype|");
  EXPECT_EQ(ReadNetworkParams(params).Name, "Home ISP");
  EXPECT_EQ(ReadNetworkParams(params).Kind, TConnectionKind::DialUp);
  const std::string lan = WriteNetworkParams(params, "Local Area Connection", TConnectionKind::Lan);
  EXPECT_EQ(ReadNetworkParams(lan).Name, "Local Area Connection");
  EXPECT_EQ(ReadNetworkParams(lan).Kind, TConnectionKind::Lan);
}

TEST(NetworkCommand, AbsentOrUnknownValuesAreNothingToDo) {
  EXPECT_EQ(ReadNetworkParams("").Name, "");
  EXPECT_EQ(ReadNetworkParams("conname:-;conname|conntype:1;conntype|").Name, "");
  EXPECT_EQ(ReadNetworkParams("conname:ISP;conname|").Kind, TConnectionKind::None);
  EXPECT_EQ(ReadNetworkParams("conname:ISP;conname|conntype:3;conntype|").Kind, TConnectionKind::None);
}

TEST(NetworkCommand, EachSubCodeStepsFromTheState) {
  struct Case {
    int sub;
    bool connected, disconnected;
    std::vector<S> steps;
  } cases[] = {
      {1, false, true, {S::Connect}},
      {1, true, false, {}},
      {1, false, false, {}},
      {2, true, false, {S::Disconnect}},
      {2, false, true, {}},
      {2, false, false, {}},
      {3, true, false, {S::Disconnect, S::Connect}},
      {3, false, true, {S::Connect}},
      {4, true, false, {S::Disconnect}},
      {4, false, true, {S::Connect}},
      {4, false, false, {S::Connect}},  // a LAN connection on its way up (status 1)
      {0, true, false, {}},
      {5, false, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NetworkStepsOf(c.sub, c.connected, c.disconnected), c.steps)
        << c.sub << " " << c.connected << c.disconnected;
}

}  // namespace
