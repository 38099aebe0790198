#!/bin/sh
# Measures veldrix-list's speed figures, in process, each run on fresh files:
#  1. the JSON export of 500 boards with comments (goal: 10 ms or less);
#  2. an import merging 500 boards into a list of 500, every board updated
#     with a new comment (goal: 50 ms or less);
#  3. the web page of 500 boards with 0, 25, 50 and 100 distinct ads, to see
#     how its time grows with the ads.
# Usage: bench/list/run.sh [BUILD_DIR]   (default: build)
set -e
BUILD=${1:-build}
BENCH=$BUILD/bin/veldrix-list-bench
[ -x "$BENCH" ] || { echo "build $BENCH first" >&2; exit 1; }
"$BENCH" export 51
"$BENCH" import 21
for ads in 0 25 50 100; do
  "$BENCH" html "$ads" 9
done
