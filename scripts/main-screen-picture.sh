#!/bin/sh
# Draws the main list screen as a caller sees it into docs/main-screen.png,
# from the door's own output: the door runs once for a caller in a scratch
# home with the default list, everything it sends is captured, and ansilove
# (Debian package ansilove) draws the bytes with the PC's 80x25 font. Run it
# again whenever the screens change; the tests never need it.
set -e
cd "$(dirname "$0")/.."
if ! command -v ansilove >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq ansilove
fi
sh scripts/build.sh --target veldrix veldrix-cfg
source_dir=$(pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp build/bin/veldrix "$home/veldrix"
printf 'BbsName = "Harbour Lights BBS"\nShowLogo = false\n' >"$home/cfg.txt"
build/bin/veldrix-cfg build "$home/cfg.txt" "$home/VELDRIX.CFG"
# DOOR.SYS of an ANSI caller on COM1 at 38400 with an hour left.
i=1
while [ $i -le 20 ]; do
  case $i in
    1) line="COM1:" ;;
    2) line="38400" ;;
    10) line="ANN LEE" ;;
    15) line="20" ;;
    19) line="60" ;;
    20) line="GR" ;;
    *) line="0" ;;
  esac
  printf '%s\r\n' "$line"
  i=$((i + 1))
done >"$home/DOOR.SYS"
# The caller's line is a pipe that ends after three seconds: the door draws
# the main screen, waits for a key, and leaves when the caller hangs up. A
# fixed seed draws the same shimmer and ticker line every run, so the
# picture changes only when the screens do.
(cd "$home" && sleep 3 | VELDRIX_RANDOM_SEED=1996 ./veldrix >"$home/screen.ans")
mkdir -p docs
ansilove -q -c 80 -o "$source_dir/docs/main-screen.png" "$home/screen.ans"
echo "docs/main-screen.png"
