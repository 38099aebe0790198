#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair() {
  master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return;
  if (::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) {
    ::close(master);
    master = -1;
  }
}

PtyPair::~PtyPair() {
  if (slave >= 0) ::close(slave);
  if (master >= 0) ::close(master);
}

}  // namespace testsupport
