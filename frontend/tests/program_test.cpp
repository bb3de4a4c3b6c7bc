// A failure that reaches the program's edge: the terminal is given back before
// anything is said, one line says what happened, and the status is 70.
#include "frontend/program.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "console/memory_backend.hpp"

namespace zk {
namespace {

struct RestoringBackend : MemoryBackend {
  ~RestoringBackend() override { std::fputs("terminal restored\n", stderr); }
};

TEST(Program, AnEscapingExceptionRestoresTheTerminalThenSaysWhatHappened) {
  ::testing::internal::CaptureStderr();
  // No keys: the menu's wait for one fails.
  const int status = runProgram(std::make_unique<RestoringBackend>(), TablePlace("."));
  EXPECT_EQ(status, 70);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "terminal restored\nzephyrkin: the key script ran out\n");
}

}  // namespace
}  // namespace zk
