#include "platform/stderr_writer.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}
}  // namespace

void WriteStderr(const std::string& text) { WriteAll(2, text); }
void WriteStdout(const std::string& text) { WriteAll(1, text); }

}  // namespace platform
