#!/bin/sh
# Checks the include order and the links of README.md and docs/, builds
# everything and runs every test, then every test program again shuffled (a
# fixed and a random seed); then runs
# the same tests built with the address and undefined-behaviour sanitizers
# (in build-sanitize/), and each fuzz target for a short smoke run over its
# seed corpus (scripts/fuzz.sh, FUZZ_SMOKE seconds each, default 5).
# VELDRIX_QUICK=1 stops after the plain test run.
set -e
cd "$(dirname "$0")/.."
sh scripts/check-layers.sh
sh scripts/check-links.sh
sh scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== every test program whole, shuffled"
# ctest runs each test in a process of its own; here each program runs all
# its tests in one process, in a shuffled order, so a test that leans on
# what another left behind fails: once with a fixed seed (twice over, but
# for the slow end-to-end program) and once with a seed drawn now, printed
# so that a failure can be repeated. A program that hangs is ended after
# 15 minutes (the slowest takes about one) and counts as failed.
seed=$(( $(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))
echo "random seed $seed"
# The programs of today's test folders (an old build may hold others).
for folder in tests/*/; do
  program="test_$(basename "$folder")"
  [ -x "build/bin/$program" ] || continue
  repeat="--gtest_repeat=2"
  [ "$program" = test_e2e ] && repeat=""
  echo "$program --gtest_random_seed=1 $repeat"
  echo "$program --gtest_random_seed=$seed"
done | xargs -P"$(nproc)" -L1 sh -c '
  cd build && export VELDRIX_BIN="$PWD/bin"
  out=$(mktemp)
  if ! timeout -k 10 900 "bin/$0" --gtest_shuffle "$@" --gtest_brief=1 >"$out" 2>&1; then
    cat "$out"
    echo "FAILED: (cd build && VELDRIX_BIN=\$PWD/bin bin/$0 --gtest_shuffle $*)"
    rm -f "$out"
    exit 1
  fi
  rm -f "$out"'
[ "${VELDRIX_QUICK:-0}" = 1 ] && exit 0

echo "== the tests under the address and undefined-behaviour sanitizers"
# Unoptimised: it builds in about half the time, and the tests are quick.
cmake -S . -B build-sanitize -DVELDRIX_SANITIZE=ON -DVELDRIX_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize -j"$(nproc)" >/dev/null
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"

echo "== fuzz smoke run"
sh scripts/fuzz.sh "${FUZZ_SMOKE:-5}"
