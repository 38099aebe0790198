// The two name normalisers: CapitaliseName for names a host writes into a
// drop file, ProperCase for text a caller types (entry fields, and the
// names in VELDRIX.LOK before they are compared with the caller's name).
#pragma once

#include <string>

namespace session {

// First letter and every letter after a blank or hyphen upper case, every
// other A-Z lower case: "JOHN SMITH-JONES" -> "John Smith-Jones".
std::string CapitaliseName(const std::string& text);

// Capitalises words (after a blank, "(", "-", ".", "/", "<", "[" or "{"),
// then mends the board-world names it would spoil ("Bbs" -> "BBS",
// "Pcb" -> "PCB", ...). The mends match inside words too.
std::string ProperCase(const std::string& text);

}  // namespace session
