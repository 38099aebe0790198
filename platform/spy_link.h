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
#include <vector>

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

// Keys as messages within the payload limit (an extended key's two bytes
// stay in one message); none for no keys.
std::vector<std::string> EncodeSpyKeys(std::string_view keys);

// Cuts a byte stream into messages; a length over the limit breaks it.
// Messages are read where they lie: what was read is dropped only once it
// is half the buffer, so a burst of small messages costs no more than its
// length.
class SpyReader {
 public:
  void Feed(const char* bytes, std::size_t count);
  // The next whole message; false when none is complete (or it broke).
  bool Next(SpyMessage& message);
  bool Broken() const { return broken_; }
  // Bytes received and not yet taken as messages.
  std::size_t Waiting() const { return buffer_.size() - start_; }

 private:
  std::string buffer_;
  std::size_t start_ = 0;  // where the next message begins
  bool broken_ = false;
};

// What one look at a peer reads at most: a flood is taken over several
// wake-ups, and the door's waits between them stay short.
constexpr std::size_t kSpyReadPerLook = 64 * 1024;

// The console as a screen message's payload, and back onto the console.
std::string EncodeConsoleScreen();
bool ApplyConsoleScreen(std::string_view payload);

// The socket of a node: SPY<node>.SOCK in the door's home directory.
std::string SpySocketPath(const std::string& homeDir, int node);

// The door's side. Listens on `path` and attaches a viewer that accepts
// spy viewers (one at a time). A stale socket of a killed session is
// replaced; a live one (another door on the node), anything that is not a
// socket, or a path too long for a socket leaves the session without a
// spy link. False when there is none; `why` then says what was found, for
// the activity log.
bool SpyListen(const std::string& path, int node, std::string* why = nullptr);
// Detaches the viewer, closes the socket and removes it.
void SpyStop();
// True while a spy viewer is attached.
bool SpyViewerAttached();

// The viewer's side.
class SpyClient {
 public:
  ~SpyClient();
  // False with a reason for the sysop when the door cannot be reached, or
  // must not be trusted with the sysop's keys: the path is not a socket
  // itself (a link, a file), or the program serving it runs as a user who
  // is neither this viewer's nor root.
  bool Connect(const std::string& path, std::string& error);
  // Waits up to maxMs for the door's messages or for keys from the
  // console's viewers (the viewer's own terminal).
  void Wait(int maxMs);
  // The next message from the door; false when none is waiting. Read()
  // first takes what has arrived; it is false once the door has gone.
  bool Read();
  bool Next(SpyMessage& message) { return reader_.Next(message); }
  bool Send(unsigned char type, std::string_view payload);
  // The sysop's keys, in as many messages as the payload limit needs.
  bool SendKeys(std::string_view keys);
  void Close();

 private:
  int fd_ = -1;
  SpyReader reader_;
};

}  // namespace platform
