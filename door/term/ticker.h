// Row 24 of the caller's screen, the message row: while the caller browses
// a short message is rotated there every six seconds (the list's size, the
// time left, boards new since the last visit, search results, remarks);
// during a sysop chat the row shows the chat banner.
#pragma once

#include <cstdint>
#include <string>

namespace term {

enum TickerKinds : std::uint8_t {
  kKindListSize = 1,
  kKindTimeLeft = 2,
  kKindNewBoards = 3,
  kKindHint = 4,
  kKindArrows = 5,
  kKindRemark = 100,
  kKindSlowModem = 101,
};

struct TickerState {
  bool operator==(const TickerState&) const = default;
  std::uint8_t LastKind = kKindListSize;
  bool ChatActive = false;  // set by the sysop chat while it runs
};

TickerState& TheTicker();
void ResetTicker();
// The sysop chat runs: row 24 shows the chat banner instead of messages.
void SetChatActive(bool active);

// Shows the next message (or the chat banner, or nothing) on row 24 and
// leaves the cursor and colours as it found them, except during a chat.
void Ticker();
// Undoes the build-time scrambling in place: the generator is seeded with
// kTickerSeed and Random(255) is taken from each byte in turn.
void Unscramble(unsigned char* bytes, int length);

// The chat banner of row 24.
std::string ChatBanner();
// A number as the ticker writes it: decimal, at most its first three digits.
std::string TickerNumber(int n);
// Entries created on or after the caller's previous visit.
int NewEntryCount();

}  // namespace term
