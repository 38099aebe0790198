#include "tests/support/flag_holder.h"

#include <gtest/gtest.h>

#include "door/session/in_use_flag.h"
#include "platform/file_lock.h"

namespace testsupport {

FlagHolder::FlagHolder(const std::string& flagPath, const std::string& bytes) {
  EXPECT_EQ(platform::FileCreate(file_, flagPath), 0);
  EXPECT_EQ(platform::FileWrite(file_, bytes.data(), bytes.size()), 0);
  bool got = false;
  EXPECT_EQ(platform::FileLock(file_, session::kInUseSessionByte, 1, platform::LockKind::Shared, false, got), 0);
  EXPECT_TRUE(got);
}

FlagHolder::~FlagHolder() { Die(); }

void FlagHolder::Die() {
  if (file_.IsOpen()) platform::FileRelease(file_);
}

}  // namespace testsupport
