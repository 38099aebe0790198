#!/bin/sh
# Measures the terminal layer's two speed figures:
#  1. CPU used by a door waiting in GetKey for 10 s, remote and local
#     (target: at most 0.5 % of one core), from getrusage inside the program and /usr/bin/time;
#  2. write() calls that carry one full screen to the caller (target: a
#     handful), counted by strace.
# Usage: bench/term/run.sh [BUILD_DIR]   (default: build)
set -e
BUILD=${1:-build}
BENCH=$BUILD/bin/veldrix-term-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }

echo "== idle: GetKey waiting 10 s on an open line"
# The pipe stays open (no carrier loss) for longer than the bench runs; the
# key after 10 s ends the wait.
(sleep 10; printf q; sleep 2) | /usr/bin/time -f "time: %e s wall, %U s user, %S s system" "$BENCH" idle >/dev/null
wait

echo "== idle, local session: GetKey waiting 10 s on the sysop's keyboard"
(sleep 10; printf q; sleep 2) | /usr/bin/time -f "time: %e s wall, %U s user, %S s system" "$BENCH" idle-local >/dev/null

echo "== screen: one full screen, then a key"
out=$(mktemp)
(sleep 1; printf x; sleep 1) | strace -f -e trace=write -o "$out" "$BENCH" screen >/dev/null
writes=$(grep -c '^[0-9]* *write(1,' "$out" || true)
[ "$writes" -gt 0 ] || writes=$(grep -c 'write(1,' "$out")
bytes=$(grep 'write(1,' "$out" | sed 's/.*= //' | awk '{s+=$1} END {print s}')
echo "screen: $writes write() calls to the line carrying $bytes bytes"
rm -f "$out"
