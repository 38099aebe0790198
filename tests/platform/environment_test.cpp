#include "platform/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(HomeDir, IsTheProgramsDirectoryWithATrailingSlash) {
  struct Case {
    std::string argv0, home;
  } cases[] = {
      {"/opt/veldrix/veldrix", "/opt/veldrix/"},
      {"./veldrix", "./"},
      {"bbs/doors/veldrix", "bbs/doors/"},
      {"/srv/ho\\me/veldrix", "/srv/ho\\me/"},  // a backslash is part of a Linux name
  };
  for (const Case& c : cases) {
    platform::SetProgramArgs(std::vector<std::string>{c.argv0});
    EXPECT_EQ(platform::HomeDir(), c.home) << c.argv0;
  }
}

TEST(HomeDir, ABareNameIsLookedUpOnThePath) {
  testsupport::ScratchDir first, second;
  second.Write("veldrix-path-test", "#!/bin/sh\n");
  ::chmod((second / "veldrix-path-test").c_str(), 0755);
  first.Write("veldrix-path-test", "not executable");
  testsupport::ScopedEnv env;
  env.Set("PATH", first.path() + ":" + second.path());
  platform::SetProgramArgs(std::vector<std::string>{"veldrix-path-test"});
  EXPECT_EQ(platform::HomeDir(), second.path());
  platform::SetProgramArgs(std::vector<std::string>{"no-such-program-here"});
  EXPECT_EQ(platform::HomeDir(), "./");
}

}  // namespace
