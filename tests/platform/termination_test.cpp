#include "platform/termination.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

TEST(Termination, CarriesTheExitCodeToTheCatcher) {
  try {
    platform::Terminate(3);
    FAIL() << "Terminate returned";
  } catch (const platform::Termination& t) {
    EXPECT_EQ(t.exitCode, 3);
  }
}

TEST(Termination, RunErrorRecordsTheFaultForTheExitChain) {
  platform::ClearFault();
  EXPECT_THROW(platform::RunError(101, "WriteList"), platform::Termination);
  EXPECT_EQ(platform::CurrentFault().code, 101);
  EXPECT_EQ(platform::CurrentFault().where, "WriteList");
  platform::ClearFault();
  EXPECT_EQ(platform::CurrentFault().code, 0);
}

TEST(Termination, CheckIoPassesSuccessAndEndsOnAFileFault) {
  platform::ClearFault();
  platform::CheckIo(0, "LoadVisit");
  EXPECT_EQ(platform::CurrentFault().code, 0);
  EXPECT_THROW(platform::CheckIo(100, "LoadVisit"), platform::Termination);
  EXPECT_EQ(platform::CurrentFault().code, 100);
  EXPECT_EQ(platform::CurrentFault().where, "LoadVisit");
  platform::ClearFault();
}

TEST(Termination, ExitChainRunsLastAddedFirstAndSurvivesAnEndingInside) {
  std::vector<int> order;
  platform::ClearExitChain();
  platform::AddExitProc([&] { order.push_back(1); });
  platform::AddExitProc([&] {
    order.push_back(2);
    platform::Terminate(0);
  });
  platform::AddExitProc([&] { order.push_back(3); });
  platform::RunExitChain();
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  order.clear();
  platform::RunExitChain();  // each procedure runs once
  EXPECT_TRUE(order.empty());
}

// Whatever escapes the program's body becomes a reported fault, never an
// abort: an allocation failure or any other exception is fault 203.
TEST(Termination, RunGuardedTurnsEveryEndingIntoAnExitCode) {
  struct Case {
    const char* name;
    std::function<int()> body;
    int code, fault;
    std::string where;
  } cases[] = {
      {"result", [] { return 4; }, 4, 0, ""},
      {"ending", []() -> int { platform::Terminate(1); }, 1, 0, ""},
      {"file fault", []() -> int { platform::RunError(101, "WriteList"); }, 101, 101, "WriteList"},
      {"allocation", []() -> int { throw std::bad_alloc(); }, 203, 203, "std::bad_alloc"},
      {"other", []() -> int { throw std::length_error(std::string(60, 'L')); }, 203, 203, std::string(40, 'L')},
      {"no exception type", []() -> int { throw 7; }, 203, 203, "unknown exception"},
  };
  for (const Case& c : cases) {
    platform::ClearFault();
    EXPECT_EQ(platform::RunGuarded(c.body), c.code) << c.name;
    EXPECT_EQ(platform::CurrentFault().code, c.fault) << c.name;
    EXPECT_EQ(platform::CurrentFault().where, c.where) << c.name;
  }
  platform::ClearFault();
}

}  // namespace
