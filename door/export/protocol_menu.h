// The protocol menu: a box over the list in which the caller picks a
// transfer protocol by its hot key or with the lightbar. The choice is
// remembered for the rest of the session.
#pragma once

namespace exporting {

// Sets ChosenProtocol: with one protocol configured that one, with none 0,
// otherwise the one chosen earlier in the session (unless force) or the
// one picked in the menu. Escape leaves ChosenProtocol as it was.
void ChooseProtocol(bool force);

// The protocol table entry of ChosenProtocol; 0 when none matches.
int ChosenProtocolIndex();

}  // namespace exporting
