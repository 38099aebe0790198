#include "door/session/door_main.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/console.h"
#include "tests/support/temp_home.h"

namespace {

// A program started with no arguments at all (not even its own name) is
// found in the current directory, as a program of that name would be.
TEST(RunDoor, WithoutAnyArgumentsTheDoorLooksInTheCurrentDirectory) {
  testsupport::TempHome home;
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(home.path());
  int code = session::RunDoor({});
  std::filesystem::current_path(previous);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(platform::ConsoleRowText(1).substr(0, 37), "ERROR!  Unable to locate VELDRIX.CFG!");
}

}  // namespace
