#!/bin/sh
# Configures and builds into build/. Arguments before "--target" go to cmake's
# configure step; "--target NAME..." builds only those programs.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
configure=""
targets=""
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then
    shift
    targets="$*"
    break
  fi
  configure="$configure $1"
  shift
done
# shellcheck disable=SC2086
cmake -S . -B build $configure >/dev/null
if [ -n "$targets" ]; then
  # shellcheck disable=SC2086
  cmake --build build -j"$(nproc)" --target $targets
else
  cmake --build build -j"$(nproc)"
fi
