// The spy link between a door in a remote session and the sysop's
// veldrix-spy viewer: a Unix stream socket in the door's home directory,
// one per node. The door sends its 80x25 console; the viewer sends the
// sysop's keys back as DOS key codes. Only the user who runs the door (and
// root) can attach: the socket is created with mode 0600 and every peer's
// credentials are checked. Anything a viewer sends is a key for the door's
// own key handling, never bytes for the caller's line.
//
// Every message is one type byte, a 16-bit little-endian payload length
// and the payload (at most kSpyMaxPayload bytes):
//   door -> viewer  'S' screen: 4000 bytes of cells (character, attribute,
//                       row by row), cursor column, cursor row (1-based),
//                       cursor visible (0/1), blink (0/1)
//                   'B' bell: the number of bells (one byte)
//                   'H' run the sysop's shell in the viewer's terminal
//                   'R' refused: a text for the sysop; the door then closes
//   viewer -> door  'K' keys: DOS key bytes (0 + scan code for extended keys)
//                   'h' the shell ended: one byte, 0 ran, 1 failed,
//                       2 not enough memory
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console_viewer.h"

namespace platform {

enum SpyMessageType : unsigned char {
  kSpyScreen = 'S',
  kSpyBell = 'B',
  kSpyShell = 'H',
  kSpyRefused = 'R',
  kSpyKeys = 'K',
  kSpyShellDone = 'h',
};

constexpr std::size_t kSpyMaxPayload = 8192;
constexpr std::size_t kSpyScreenBytes = 4004;

struct SpyMessage {
  unsigned char type = 0;
  std::string payload;
};

std::string EncodeSpyMessage(unsigned char type, std::string_view payload);

// Cuts a byte stream into messages; a length over the limit breaks it.
class SpyReader {
 public:
  void Feed(const char* bytes, std::size_t count) { buffer_.append(bytes, count); }
  // The next whole message; false when none is complete (or it broke).
  bool Next(SpyMessage& message);
  bool Broken() const { return broken_; }

 private:
  std::string buffer_;
  bool broken_ = false;
};

// The console as a screen message's payload, and back onto the console.
std::string EncodeConsoleScreen();
bool ApplyConsoleScreen(std::string_view payload);

// The socket of a node: SPY<node>.SOCK in the door's home directory.
std::string SpySocketPath(const std::string& homeDir, int node);

// The door's side. Listens on `path` and attaches a viewer that accepts
// spy viewers (one at a time). A stale socket of a killed session is
// replaced; a live one (another door on the node), anything that is not a
// socket, or a path too long for a socket leaves the session without a
// spy link. False when there is none.
bool SpyListen(const std::string& path, int node);
// Detaches the viewer, closes the socket and removes it.
void SpyStop();
// True while a spy viewer is attached.
bool SpyViewerAttached();

// The viewer's side.
class SpyClient {
 public:
  ~SpyClient();
  // False with a reason for the sysop when the door cannot be reached.
  bool Connect(const std::string& path, std::string& error);
  // Waits up to maxMs for the door's messages or for keys from the
  // console's viewers (the viewer's own terminal).
  void Wait(int maxMs);
  // The next message from the door; false when none is waiting. Read()
  // first takes what has arrived; it is false once the door has gone.
  bool Read();
  bool Next(SpyMessage& message) { return reader_.Next(message); }
  bool Send(unsigned char type, std::string_view payload);
  void Close();

 private:
  int fd_ = -1;
  SpyReader reader_;
};

}  // namespace platform
