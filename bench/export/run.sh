#!/bin/sh
# Download figures on the real door program (needs zip and lrzsz):
#  1. from the Enter on "Create Lists" to the size question, 500 entries,
#     all five formats packed by zip;
#  2. the transfer's bytes per second, sz started by the door to rz on the
#     caller's end of a socketpair, against sz to rz run directly over a
#     socketpair (goal: the door adds no measurable cost).
#  3. the same with a 16 MB BBS.AD in the archive, so the rate shows past
#     the start-up of the programs;
#  4. that archive on a telnet line (/T): sz through the door's relay, rz
#     behind a caller's telnet client.
# Usage: bench/export/run.sh [BUILD_DIR] [RUNS]   (defaults: build, 9)
set -e
BUILD=${1:-build}
BENCH=$BUILD/bin/veldrix-export-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }
echo "== 500 entries, five formats, zip, sz to rz"
"$BENCH" "${2:-9}" 2>&1 | grep -v "^run:"
echo "== the same with a 16 MB BBS.AD in the archive"
"$BENCH" "${2:-9}" 16 2>&1 | grep -v "^run:"
echo "== the 16 MB BBS.AD on a telnet line (/T), rz behind a telnet client"
"$BENCH" "${2:-9}" 16 telnet 2>&1 | grep -v "^run:"
