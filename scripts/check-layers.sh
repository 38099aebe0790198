#!/bin/sh
# Fails when an include runs against the layer order written in docs/development.md
# (section Layout), naming the file and the line. A file may include its own
# layer and the layers below it:
#   platform < session basics < store < serial < term < browser < export
#   < session spine
# The session basics and the store-level session files are listed below;
# every other file of door/session/ belongs to the spine. tests/ and bench/
# may include anything, and nothing outside them includes them. The tools
# build on platform/, the door's record headers and tools/exitart/.
# Operating-system headers are included only under platform/.
set -e
cd "$(dirname "$0")/.."

find platform door tools -name '*.h' -o -name '*.cpp' | sort | xargs awk '
function layer(path,   name) {
  if (path ~ /^platform\//) return 0
  if (path ~ /^door\/session\//) {
    name = path
    sub(/^door\/session\//, "", name)
    sub(/\.(h|cpp)$/, "", name)
    if (name ~ /^(config|config_record|door_session|activity_log|local_notice|number_text|proper_case|drop_file)$/)
      return 1
    if (name == "visit_file") return 2
    return 7
  }
  if (path ~ /^door\/store\//) return 2
  if (path ~ /^door\/serial\//) return 3
  if (path ~ /^door\/term\//) return 4
  if (path ~ /^door\/browser\//) return 5
  if (path ~ /^door\/export\//) return 6
  if (path ~ /^door\//) return 8  # door/main.cpp: the program itself
  return -1
}
function tool_may_include(file, inc,   folder) {
  folder = file
  sub(/\/[^\/]*$/, "/", folder)
  if (index(inc, folder) == 1) return 1
  if (inc ~ /^platform\// || inc ~ /^door\/store\// || inc == "door/session/config_record.h") return 1
  if (inc ~ /^tools\/exitart\//) return 1
  # The build-time ticker scrambler uses the door'"'"'s own generator, so the
  # door can unscramble what it wrote.
  if (file ~ /^tools\/tickergen\// && inc == "door/term/random.h") return 1
  return 0
}
function complain(why) {
  printf "%s:%d: %s\n", FILENAME, FNR, why
  bad = 1
}
/^[ \t]*#[ \t]*include[ \t]*</ {
  if (FILENAME !~ /^platform\// &&
      $0 ~ /<(unistd|termios|poll|fcntl|signal|dirent|pty|curses|ncurses|ncursesw\/[a-z]*)\.h>|<sys\/|<arpa\/|<netinet\//)
    complain("operating-system header outside platform/: " $0)
  next
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  inc = $0
  sub(/^[^"]*"/, "", inc)
  sub(/".*$/, "", inc)
  if (inc ~ /^(tests|bench)\//) { complain("includes " inc " (tests and benchmarks are never included)"); next }
  if (FILENAME ~ /^tools\//) {
    if (!tool_may_include(FILENAME, inc)) complain("a tool includes " inc)
    next
  }
  if (inc ~ /^tools\//) { complain("includes the tool header " inc); next }
  from = layer(FILENAME)
  to = layer(inc)
  if (to < 0 || to <= from) next
  # ExitDoor is the one call up into the session spine.
  if (from > 0 && inc == "door/session/exit_door.h") next
  # The fixed-length text type of every stored record; it includes nothing
  # of the store.
  if (from == 1 && inc == "door/store/short_string.h") next
  complain("includes " inc ", a higher layer")
}
END { exit bad }
'
