// The sysop's keyboard: the presenter's terminal input decoded into DOS key
// codes (key_decoder.h), read like the CRT unit's KeyPressed/ReadKey: an
// extended key arrives as 0, then its scan code, in two reads.
//
// The keys come from a terminal attached here (the plain console programs)
// and from the console's viewers (console_viewer.h), which feed what they
// read; keys can also be pushed in (tests, or a spy viewer sending the
// sysop's keys).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

void LocalKeyboardAttach(int fd);  // a terminal in raw mode, read here
void LocalKeyboardDetach();
int LocalKeyboardFd();  // -1 when none is attached
void LocalKeyboardReset();

// True when a key can be read; reads what the terminal has sent without
// waiting (peek, nothing is taken).
bool LocalKeyPressed();
// The next key byte; 0 when none is waiting (callers ask LocalKeyPressed first).
unsigned char LocalReadKey();
// The key byte `index` places ahead (0 = the next one) without taking it;
// -1 when fewer keys are waiting.
int LocalPeekKey(int index);

// True while the start of an escape sequence waits for the rest of it (or
// for the moment a lone ESC counts as the Escape key): a program that
// sleeps until input must look again soon.
bool LocalKeyboardSequencePending();

// DOS key bytes, as if typed (0 + scan code for extended keys).
void LocalKeyboardPush(const std::string& dosKeys);
// Reads what a terminal in raw mode has sent, without waiting, and decodes
// it; false when the terminal has gone away.
bool LocalKeyboardReadTerminal(int fd);
// Terminal bytes a viewer has read, decoded as they arrive; an escape
// sequence cut short is completed by the next bytes or, a moment later,
// counts as the Escape key.
void LocalKeyboardFeedTerminal(const unsigned char* bytes, std::size_t count);
// Terminal bytes, decoded as the attached terminal's would be; a trailing
// lone ESC counts as the Escape key.
void LocalKeyboardPushTerminal(const std::string& terminalBytes);

}  // namespace platform
