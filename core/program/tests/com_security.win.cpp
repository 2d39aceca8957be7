// The process's COM security is set by the program itself when it is made (on the
// main thread, before any window or worker), not left to the first network action.
#include <gtest/gtest.h>

#include "core/program/QornProgram.h"
#include "services/NetControl.h"

namespace {

TEST(ProgramComSecurity, MakingTheProgramSetsTheProcessComSecurity) {
  ASSERT_FALSE(ComSecurityInitialized()) << "nothing in this test program set it before";
  TQornProgram program;
  EXPECT_TRUE(ComSecurityInitialized());
}

}  // namespace
