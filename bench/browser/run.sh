#!/bin/sh
# Measures the browser's speed figures on the real door program:
#  1. start-up to the first complete main screen with a 500-entry list
#     (goal: a median of 5 ms or less, and within 5x of a C program that
#     reads the same list and writes 4 KB, run in turn with the door), and
#     the write() calls and bytes
#     that carry that screen to the caller (counted by strace); the same
#     start-up with a purge of 450 stale entries;
#  2. the time from a key on the main screen to the first byte of the
#     answer: Down as one byte, Down as ESC [ B, and N (goal: 0.1 ms or less).
# Usage: bench/browser/run.sh [BUILD_DIR]   (default: build)
set -e
BUILD=${1:-build}
BENCH=$BUILD/bin/veldrix-browser-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }

echo "== start-up to the first main screen, 500 entries"
"$BENCH" startup 21

echo "== the same start-up when the purge deletes 450 of the 500 entries"
"$BENCH" purge 21

echo "== key to first answer byte"
"$BENCH" keys 51

if command -v strace >/dev/null 2>&1; then
  echo "== write() calls of the first main screen"
  out=$(mktemp)
  strace -f -e trace=write,sendto -o "$out" "$BENCH" startup 1 2>/dev/null
  # The door's writes to its line (fd 1) until the bench sends the first
  # key ("Q") belong to the first screen.
  awk '/sendto\(.*"Q"/ { exit } / write\(1, / { n++; sub(/.*= /, ""); b += $1 }
       END { printf "first screen: %d write() calls carrying %d bytes\n", n, b }' "$out"
  rm -f "$out"
else
  echo "(strace not installed: write() calls not counted)"
fi
