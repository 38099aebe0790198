// scripts/build.sh picks its build directory from the sanitizer option:
// cmake's cache keeps an option, so a sanitized build must never share
// build/ with the plain one that run-demo copies the door from. Run in a
// copy of the scripts with a cmake stand-in that notes its arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using testsupport::ScratchDir;

struct BuildCase {
  const char* name;
  std::string arguments;  // of build.sh
  std::string configure;  // the configure call cmake got
  std::string build;      // the build call, less its -j
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuildScript : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildScript, BuildsASanitizedTreeInADirectoryOfItsOwn) {
  const BuildCase& c = GetParam();
  ScratchDir tree;
  tree.MakeDir("scripts");
  tree.MakeDir("fakebin");
  std::filesystem::copy_file(std::string(VELDRIX_SOURCE_DIR) + "/scripts/build.sh",
                             tree / "scripts/build.sh");
  tree.Write("scripts/install-deps.sh", "exit 0\n");
  tree.Write("fakebin/cmake", "#!/bin/sh\necho \"$*\" >>\"$(dirname \"$0\")/../calls.txt\"\n");
  std::filesystem::permissions(tree / "fakebin/cmake", std::filesystem::perms::owner_all);
  const std::string command = "PATH=" + (tree / "fakebin") + ":$PATH sh " +
                              (tree / "scripts/build.sh") + " " + c.arguments + " >/dev/null";
  ASSERT_EQ(testsupport::RunShell(command), 0);
  std::string calls = tree.Read("calls.txt");
  // "-j15" and the like depend on the machine.
  const std::size_t j = calls.find(" -j");
  ASSERT_NE(j, std::string::npos) << calls;
  calls.erase(j, calls.find_first_not_of("0123456789", j + 3) - j);
  EXPECT_EQ(calls, c.configure + "\n" + c.build + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildScript,
    testing::Values(
        BuildCase{"Plain", "", "-S . -B build -DVELDRIX_SANITIZE=OFF", "--build build"},
        BuildCase{"Sanitized", "-DVELDRIX_SANITIZE=ON",
                  "-S . -B build-sanitize -DVELDRIX_SANITIZE=ON", "--build build-sanitize"},
        BuildCase{"SanitizedAsATypedBoolean", "-DVELDRIX_SANITIZE:BOOL=yes -DCMAKE_BUILD_TYPE=Debug",
                  "-S . -B build-sanitize -DVELDRIX_SANITIZE:BOOL=yes -DCMAKE_BUILD_TYPE=Debug",
                  "--build build-sanitize"},
        BuildCase{"SanitizerSaidOff", "-DVELDRIX_SANITIZE=OFF",
                  "-S . -B build -DVELDRIX_SANITIZE=OFF", "--build build"},
        BuildCase{"OtherOptionsAndTargets", "-DVELDRIX_BENCH=OFF --target veldrix veldrix-cfg",
                  "-S . -B build -DVELDRIX_BENCH=OFF -DVELDRIX_SANITIZE=OFF",
                  "--build build --target veldrix veldrix-cfg"}),
    [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

}  // namespace
