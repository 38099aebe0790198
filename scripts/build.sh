#!/bin/sh
# Configures and builds everything into build/ (arguments go to cmake).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build "$@" >/dev/null
cmake --build build -j"$(nproc)"
