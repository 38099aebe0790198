#!/bin/sh
# Starts the door for a caller who arrives without a BBS host in front (a
# serial line under agetty, a plain TCP listener): writes DORINFOn.DEF for
# one guest caller into NODEn/ beside the door, then runs the door on it.
# Install it beside the door; arguments: the node number, then any door
# switches (/T for a telnet line, /U for a UTF-8 caller).
#   VELDRIX_GUEST_NAME   the caller's name (default "Guest Caller")
#   VELDRIX_GUEST_LEVEL  security level (default 20)
#   VELDRIX_GUEST_MINUTES minutes the caller may stay (default 60)
set -e
home=$(dirname "$0")
node=${1:-1}
[ $# -gt 0 ] && shift
case $node in
  '' | *[!0-9]*) echo "veldrix-guest: the node must be a number, not '$node'" >&2; exit 2 ;;
esac
name=${VELDRIX_GUEST_NAME:-Guest Caller}
first=${name%% *}
last=${name#"$first"}
last=${last# }
dir="$home/NODE$node"
mkdir -p "$dir"
# Board, sysop first and last name, port, speed, networked, caller first
# and last name, city, graphics (1 = ANSI), security level, minutes left.
printf '%s\r\n' "Veldrix" "Sysop" "" "COM1" "38400 BAUD,N,8,1" "0" "$first" "$last" \
  "Unknown" "1" "${VELDRIX_GUEST_LEVEL:-20}" "${VELDRIX_GUEST_MINUTES:-60}" \
  >"$dir/DORINFO$node.DEF"
exec "$home/veldrix" "/P$dir/" "/N$node" "$@"
