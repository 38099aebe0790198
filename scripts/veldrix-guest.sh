#!/bin/sh
# Starts the door for a caller who arrives without a BBS host in front (a
# serial line under agetty, a plain TCP listener): writes DORINFOn.DEF for
# one guest caller into NODEn/ beside the door, then runs the door on it.
# Install it beside the door; arguments: the node number, then any door
# switches (/T for a telnet line, /U for a UTF-8 caller).
#   VELDRIX_GUEST_NAME   the caller's name (default "Guest Caller")
#   VELDRIX_GUEST_LEVEL  security level (default 20)
#   VELDRIX_GUEST_MINUTES minutes the caller may stay (default 60)
#   DSZLOG               the transfer log of an ad upload (default
#                        NODEn/DSZLOG.TXT beside the door)
# A value it cannot use is refused before the door starts: on standard
# error (under inetd or socat that is the caller's line) and, when the home
# takes it, in VELDRIX.LOG, where the door logs its own start-up failures.
set -e
home=$(dirname "$0")

refuse() {
  echo "veldrix-guest: $1" >&2
  # The door's log line: date, time, a CP437 bullet (0xF9), the text.
  { printf '%s \371veldrix-guest: %s\r\n' "$(date '+%d/%m/%Y %H:%M')" "$1" \
      >>"$home/VELDRIX.LOG"; } 2>/dev/null || true
  exit 2
}

node=${1:-1}
[ $# -gt 0 ] && shift
case $node in
  '' | *[!0-9]*) refuse "the node must be a number, not '$node'" ;;
esac
name=${VELDRIX_GUEST_NAME:-Guest Caller}
level=${VELDRIX_GUEST_LEVEL:-20}
minutes=${VELDRIX_GUEST_MINUTES:-60}
case $level in
  '' | *[!0-9]*) refuse "VELDRIX_GUEST_LEVEL must be a number from 0 to 65535, not '$level'" ;;
esac
case $minutes in
  '' | *[!0-9]*) refuse "VELDRIX_GUEST_MINUTES must be a number of minutes, not '$minutes'" ;;
esac
# Leading zeros go before the values are compared (sh reads 010 as octal).
while :; do case $level in 0?*) level=${level#0} ;; *) break ;; esac; done
while :; do case $minutes in 0?*) minutes=${minutes#0} ;; *) break ;; esac; done
# The drop file's level is a 16-bit word: a larger number would wrap round.
if [ ${#level} -gt 5 ] || [ "$level" -gt 65535 ]; then
  refuse "VELDRIX_GUEST_LEVEL must be a number from 0 to 65535, not '$level'"
fi
# No time left ejects the caller at once; the door gives no one more than
# 999 minutes (and a number past 32767 would wrap round to none left).
[ "$minutes" = 0 ] && refuse "VELDRIX_GUEST_MINUTES must be at least 1"
[ ${#minutes} -gt 3 ] && minutes=999
first=${name%% *}
last=${name#"$first"}
last=${last# }
dir="$home/NODE$node"
mkdir -p "$dir"
DSZLOG=${DSZLOG:-$dir/DSZLOG.TXT}
export DSZLOG
# Board, sysop first and last name, port, speed, networked, caller first
# and last name, city, graphics (1 = ANSI), security level, minutes left.
printf '%s\r\n' "Veldrix" "Sysop" "" "COM1" "38400 BAUD,N,8,1" "0" "$first" "$last" \
  "Unknown" "1" "$level" "$minutes" \
  >"$dir/DORINFO$node.DEF"
exec "$home/veldrix" "/P$dir/" "/N$node" "$@"
