#!/bin/sh
# Checks the include order and the links of README.md and docs/, builds everything and runs every test; then runs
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
