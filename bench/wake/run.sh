#!/bin/sh
# How often an idle door wakes up, and the CPU it uses meanwhile, on the
# real door at its main screen while nobody types:
#  1. remote, no viewer (goal: at most one wake-up per 6 s, the ticker's
#     step, and no failed accept() on the spy socket);
#  2. remote with a spy viewer attached, and 3. a local session on a
#     pseudo-terminal: the status line's clock is seen (goal: at most 1.2
#     wake-ups a second).
# Wake-ups are the door's voluntary context switches (/proc), each a sleep
# in poll() that ended; with strace installed a second window of the same
# length counts the door's poll() and accept4() calls.
# Usage: bench/wake/run.sh [BUILD_DIR] [SECONDS]   (defaults: build, 60)
set -e
BUILD=${1:-build}
SECONDS_IDLE=${2:-60}
BENCH=$BUILD/bin/veldrix-wake-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$BENCH" "$SECONDS_IDLE" remote
"$BENCH" "$SECONDS_IDLE" viewer
"$BENCH" "$SECONDS_IDLE" local
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
