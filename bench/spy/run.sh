#!/bin/sh
# The spy viewer's two speed figures, on the real door in a remote session
# (a socketpair as the caller's line) with a viewer attached to its socket:
#  1. CPU the door uses while the caller thinks for 20 s, the status line's
#     clock ticking on the viewer (target: at most 0.5 % of one core);
#  2. time from a caller's key to the viewer receiving the updated screen,
#     over 200 keys (target: 5 ms or less), at the viewer's socket and as
#     the real veldrix-spy draws it on its terminal;
#  3. a viewer's burst of 2.4 MB of one-key messages: time until the door has
#     taken it and answers the caller's next key (it reads messages in place,
#     at most 64 KB a look).
# Usage: bench/spy/run.sh [BUILD_DIR]   (default: build)
set -e
BUILD=${1:-build}
BENCH=$BUILD/bin/veldrix-spy-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }
"$BENCH" "$BUILD/bin" idle 20
"$BENCH" "$BUILD/bin" keys 200
"$BENCH" "$BUILD/bin" viewer 200
"$BENCH" "$BUILD/bin" burst 2400000
