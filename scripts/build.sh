#!/bin/sh
# Configures and builds into build/. Arguments before "--target" go to cmake's
# configure step; "--target NAME..." builds only those programs.
# -DVELDRIX_SANITIZE=ON builds into build-sanitize/ instead (where the test
# command builds its sanitized tests): cmake's cache keeps an option, so a
# sanitized build in build/ would leave every later plain build there, and
# the door scripts/run-demo.sh copies, sanitized. A plain build says OFF
# itself, which also mends a build/ that an older sanitized build left.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
configure=""
targets=""
dir=build
sanitize_given=no
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then
    shift
    targets="$*"
    break
  fi
  case $1 in
    -DVELDRIX_SANITIZE=* | -DVELDRIX_SANITIZE:*=*)
      sanitize_given=yes
      # cmake's true values: ON, YES, TRUE, Y or a number other than 0.
      case $(printf '%s' "${1#*=}" | tr '[:lower:]' '[:upper:]') in
        ON | YES | TRUE | Y | *[1-9]*) dir=build-sanitize ;;
      esac
      ;;
  esac
  configure="$configure $1"
  shift
done
[ $sanitize_given = no ] && configure="$configure -DVELDRIX_SANITIZE=OFF"
# shellcheck disable=SC2086
cmake -S . -B "$dir" $configure >/dev/null
if [ -n "$targets" ]; then
  # shellcheck disable=SC2086
  cmake --build "$dir" -j"$(nproc)" --target $targets
else
  cmake --build "$dir" -j"$(nproc)"
fi
