#!/bin/sh
# Checks the include order, builds everything and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/check-layers.sh
sh scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
