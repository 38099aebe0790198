// The sysop's function keys at the local keyboard (or a spy viewer): the
// key help line, chat, shell, five minutes more or less, eject, and a
// memory report. The caller sees only the chat, the shell notice and the
// eject notice.
#pragma once

namespace term {

// The dispatcher the key wait calls for an extended local key: true for a
// sysop key, after acting on it, with key set to what the wait delivers
// instead (0, or 3 after a chat so the screen redraws itself).
bool SysopKey(unsigned char scan, unsigned char& key);

// Installs the status line and the sysop keys in the key wait.
void InstallSysopConsole();

// Alt-J: the sysop's shell, while the caller waits with a notice.
void SysopShell();
// Alt-T: the caller is sent back to the board.
[[noreturn]] void EjectCaller();
// Alt-=: row 1 of the local console tells how much memory is left.
void MemoryReport();

}  // namespace term
