#!/bin/sh
# Builds the fuzz targets (clang, libFuzzer, address + undefined-behaviour
# sanitizers) into build-fuzz/ and runs each for SECONDS (default 60) over
# its seed corpus in tests/fuzz/corpus/. New inputs go to
# build-fuzz/corpus/, crashes to build-fuzz/crashes/. FUZZ_JOBS targets run
# at a time (default 3); FUZZ_TARGETS picks some (names without "fuzz_").
# "fuzz.sh long [SECONDS]" is the long campaign: every target runs until
# FUZZ_RUNS executions (default 10 million) or SECONDS (default 86400, a
# day), whichever comes first.
# Prints the executions and the coverage (edges and features reached, the
# corpus size) of each target; fails when any target found a crash.
set -e
cd "$(dirname "$0")/.."
runs=""
if [ "${1:-}" = long ]; then
  seconds="${2:-86400}"
  runs="-runs=${FUZZ_RUNS:-10000000}"
else
  seconds="${1:-60}"
fi
jobs="${FUZZ_JOBS:-3}"
sh scripts/install-deps.sh
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)"; exit 1; }
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVELDRIX_FUZZ=ON -DVELDRIX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets >/dev/null
targets="${FUZZ_TARGETS:-$(ls tests/fuzz/corpus)}"
mkdir -p build-fuzz/corpus build-fuzz/crashes build-fuzz/logs
# Sanitizer reports end the run with an error; leaks count as crashes too.
# The fuzz homes live in memory: the list rewrites sync their files.
[ -d /dev/shm ] && export TMPDIR="${TMPDIR:-/dev/shm}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run() {
  t="$1"
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/crashes/$t"
  # shellcheck disable=SC2086
  if "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" $runs -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t/" \
      "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1; then
    echo ok >"build-fuzz/logs/$t.result"
  else
    echo CRASH >"build-fuzz/logs/$t.result"
  fi
}
running=0
for t in $targets; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait
failed=0
printf '%-18s %14s %8s %9s %8s  %s\n' target executions edges features corpus result
for t in $targets; do
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$t.log" | tail -1)
  # The last status line: "#N ... cov: E ft: F corp: C/size ..."
  status=$(grep -a ' cov: ' "build-fuzz/logs/$t.log" | tail -1)
  edges=$(echo "$status" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  features=$(echo "$status" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  corpus=$(echo "$status" | sed -n 's/.* corp: \([0-9]*\).*/\1/p')
  result=$(cat "build-fuzz/logs/$t.result")
  printf '%-18s %14s %8s %9s %8s  %s\n' "$t" "${executed:-?}" "${edges:-?}" "${features:-?}" "${corpus:-?}" "$result"
  if [ "$result" != ok ]; then
    failed=1
    grep -m 5 -E "ERROR|SUMMARY|runtime error|Test unit written" "build-fuzz/logs/$t.log" || true
  fi
done
exit "$failed"
