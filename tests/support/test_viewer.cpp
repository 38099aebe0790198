#include "tests/support/test_viewer.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/local_keyboard.h"

namespace testsupport {

TestViewer::TestViewer() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK) == 0) {
    readFd_ = fds[0];
    writeFd_ = fds[1];
  }
}

TestViewer::~TestViewer() {
  platform::DetachViewer(this);
  if (readFd_ >= 0) ::close(readFd_);
  if (writeFd_ >= 0) ::close(writeFd_);
}

void TestViewer::Refresh() {
  ++refreshes;
  rows.clear();
  for (int y = 1; y <= platform::kConsoleRows; ++y) rows.push_back(platform::ConsoleRowText(y));
  for (const std::string& row : rows) shown += row;
  Type(answer_);
  answer_.clear();
}

void TestViewer::TakeKeys() {
  if (readFd_ < 0) return;
  char buffer[256];
  for (;;) {
    ssize_t n = ::read(readFd_, buffer, sizeof buffer);
    if (n > 0) {
      platform::LocalKeyboardPush(std::string(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n == 0) Hangup();
    return;
  }
}

void TestViewer::Type(const std::string& dosKeys) {
  if (writeFd_ >= 0) (void)!::write(writeFd_, dosKeys.data(), dosKeys.size());
}

void TestViewer::Hangup() {
  if (readFd_ >= 0) ::close(readFd_);
  if (writeFd_ >= 0) ::close(writeFd_);
  readFd_ = writeFd_ = -1;
}

}  // namespace testsupport
