#include "platform/local_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/console_viewer.h"
#include "platform/key_decoder.h"

namespace platform {

namespace {

// A terminal sends an escape sequence in one burst; a lone ESC is the key.
constexpr int kEscapeWaitMs = 30;

struct LocalKeyboard {
  int fd = -1;
  KeyDecoder decoder;
  std::int64_t lastByteMs = 0;
  std::int64_t lastLookUs = 0;
};

LocalKeyboard keyboard;

// The wait loop asks for keys thousands of times a second; the terminal
// itself is looked at no more than once a millisecond (on the coarse
// clock, which costs next to nothing to read).
bool TimeToLook() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  std::int64_t nowUs = static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  if (nowUs - keyboard.lastLookUs < 1000) return false;
  keyboard.lastLookUs = nowUs;
  return true;
}

void Pump() {
  if (TimeToLook()) {
    if (keyboard.fd >= 0 && !LocalKeyboardReadTerminal(keyboard.fd)) keyboard.fd = -1;
    TakeViewerKeys();
  }
  if (DecoderHasPending(keyboard.decoder) &&
      RealClock().MonotonicMs() - keyboard.lastByteMs >= kEscapeWaitMs)
    DecoderTimeout(keyboard.decoder);
}

}  // namespace

void LocalKeyboardAttach(int fd) { keyboard.fd = fd; }
void LocalKeyboardDetach() { keyboard.fd = -1; }
int LocalKeyboardFd() { return keyboard.fd; }
void LocalKeyboardReset() { keyboard = LocalKeyboard{}; }

bool LocalKeyPressed() {
  if (keyboard.decoder.keys.empty()) Pump();
  return !keyboard.decoder.keys.empty();
}

unsigned char LocalReadKey() {
  if (!LocalKeyPressed()) return 0;
  unsigned char key = keyboard.decoder.keys.front();
  keyboard.decoder.keys.pop_front();
  return key;
}

int LocalPeekKey(int index) {
  if (index < 0 || !LocalKeyPressed()) return -1;
  if (static_cast<std::size_t>(index) >= keyboard.decoder.keys.size()) return -1;
  return keyboard.decoder.keys[static_cast<std::size_t>(index)];
}

bool LocalKeyboardSequencePending() { return DecoderHasPending(keyboard.decoder); }

void LocalKeyboardPush(const std::string& dosKeys) {
  for (char c : dosKeys) keyboard.decoder.keys.push_back(static_cast<unsigned char>(c));
}

bool LocalKeyboardReadTerminal(int fd) {
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return true;
    // A pipe whose writer closed reports only a hang-up: the end of keys.
    if (!(p.revents & POLLIN)) return !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
    unsigned char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    LocalKeyboardFeedTerminal(buffer, static_cast<std::size_t>(n));
  }
}

void LocalKeyboardFeedTerminal(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) DecoderFeed(keyboard.decoder, bytes[i]);
  keyboard.lastByteMs = RealClock().MonotonicMs();
}

void LocalKeyboardPushTerminal(const std::string& terminalBytes) {
  DecoderFeedText(keyboard.decoder, terminalBytes);
  DecoderTimeout(keyboard.decoder);
}

}  // namespace platform
