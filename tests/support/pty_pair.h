// A pseudo-terminal for a test: the slave end is the line a program gets,
// the master end the caller's side of it. Both are closed at the end.
#pragma once

namespace testsupport {

struct PtyPair {
  PtyPair();  // -1 in both on failure
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master = -1;
  int slave = -1;
};

}  // namespace testsupport
