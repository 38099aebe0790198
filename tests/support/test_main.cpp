// The main of every test program: GoogleTest's, plus a check after each
// test that it left the process environment and the current directory as
// it found them, so the tests pass in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string> Environment() {
  std::vector<std::string> all;
  for (char** v = environ; v && *v; ++v) all.emplace_back(*v);
  std::sort(all.begin(), all.end());
  return all;
}

std::string CurrentDirectory() {
  std::error_code ignored;
  return std::filesystem::current_path(ignored).string();
}

class LeftAsFound : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    environment_ = Environment();
    directory_ = CurrentDirectory();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::vector<std::string> now = Environment();
    std::vector<std::string> gone, added;
    std::set_difference(environment_.begin(), environment_.end(), now.begin(), now.end(),
                        std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), environment_.begin(), environment_.end(),
                        std::back_inserter(added));
    std::string changes;
    for (const std::string& v : gone) changes += "\n  was: " + v;
    for (const std::string& v : added) changes += "\n  now: " + v;
    EXPECT_EQ(changes, "") << "the test changed the environment (tests/support/scoped_env.h puts it back)";
    EXPECT_EQ(CurrentDirectory(), directory_) << "the test left another current directory";
  }

  std::vector<std::string> environment_;
  std::string directory_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftAsFound);
  return RUN_ALL_TESTS();
}
