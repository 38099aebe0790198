#!/bin/sh
# Measures the entry screens' speed figures on the real door program:
#  1. a normal exit that sorts a 500-entry list after one add whose name
#     sorts into the middle: from the confirming "Y" to the door's exit
#     (goal: a median of 20 ms or less);
#  2. the sort step alone, as the exit and the download run it;
#  3. the time from a key to the first byte of the answer: a character
#     typed into a field of the entry editor, and Right in the viewer's
#     command bar (goal: 1 ms or less);
#  4. the save behind an edit, a verify and an add, in process.
# Usage: bench/entry/run.sh [BUILD_DIR]   (default: build)
set -e
BUILD=${1:-build}
BENCH=$BUILD/bin/veldrix-entry-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }

echo "== normal exit sorting 500 entries after an add"
"$BENCH" sortexit 21

echo "== key to first answer byte in the editor and the viewer"
"$BENCH" keys 101

echo "== the sort step alone (the exit's and the download's)"
"$BUILD/bin/veldrix-sort-bench" 101

echo "== the save behind an edit, a verify and an add"
"$BUILD/bin/veldrix-save-bench" 101
