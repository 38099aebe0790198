#include "tools/frame/tool_run.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/plain_terminal.h"
#include "platform/termination.h"
#include "tests/support/console_rows.h"

namespace {

using exitart::RunToolBody;

TEST(ToolRun, EveryEndingBecomesTheExitCode) {
  platform::ConsoleReset();
  platform::PlainTerminalReset();
  EXPECT_EQ(RunToolBody([] { return 3; }), 3);
  EXPECT_EQ(RunToolBody([]() -> int { platform::Terminate(1); }), 1);
  EXPECT_TRUE(testsupport::ConsoleRows().empty());
}

TEST(ToolRun, FaultIsReportedAfterTheExitProceduresAndEndsWithItsCode) {
  platform::ConsoleReset();
  platform::PlainTerminalReset();
  bool exitProcRan = false;
  int code = RunToolBody([&]() -> int {
    platform::AddExitProc([&] {
      exitProcRan = true;
      EXPECT_TRUE(testsupport::ConsoleRows().empty());  // nothing reported yet
    });
    platform::RunError(101, "GOODBYE.ANS");
  });
  EXPECT_EQ(code, 101);
  EXPECT_TRUE(exitProcRan);
  EXPECT_EQ(testsupport::ConsoleRows(),
            (std::vector<std::string>{"", "Runtime error 101 at GOODBYE.ANS."}));
  platform::ConsoleReset();
  EXPECT_EQ(RunToolBody([] { return 0; }), 0);  // the old fault is not reported again
  EXPECT_TRUE(testsupport::ConsoleRows().empty());
}

}  // namespace
