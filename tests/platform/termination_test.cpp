#include "platform/termination.h"

#include <gtest/gtest.h>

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

}  // namespace
