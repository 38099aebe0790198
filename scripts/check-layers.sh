#!/bin/sh
# Fails when an include runs up the layer order (docs/development.md,
# section Layout), naming the file and the line. Each folder of the door is
# one layer; the order is the one door/CMakeLists.txt builds
# (VELDRIX_DOOR_LAYERS), above platform/:
#   platform < records < context < store < serial < term < browser < export
#   < session
# A file may include its own folder and the folders below it; door/'s own
# files (the program's main) may include every layer. A tool may include its
# own folder, tools/frame/, door/records/ and platform/. tests/ and bench/
# may include anything, and nothing outside them includes them.
# Operating-system headers are included only under platform/.
set -e
cd "$(dirname "$0")/.."

layers=$(sed -n 's/^set(VELDRIX_DOOR_LAYERS \(.*\))$/\1/p' door/CMakeLists.txt)
if [ -z "$layers" ]; then
  echo "door/CMakeLists.txt names no VELDRIX_DOOR_LAYERS" >&2
  exit 1
fi

stray=0
for dir in door/*/; do
  name=$(basename "$dir")
  case " $layers " in
    *" $name "*) ;;
    *) echo "door/$name/ is not a layer of door/CMakeLists.txt (VELDRIX_DOOR_LAYERS)"; stray=1 ;;
  esac
done

find platform door tools -name '*.h' -o -name '*.cpp' | sort | xargs awk -v layers="$layers" '
BEGIN {
  count = split(layers, names, " ")
  rank["platform"] = 0
  for (i = 1; i <= count; ++i) rank["door/" names[i]] = i
}
# The folder of a path: platform, door/<layer>, door (its own files) or
# tools/<tool>.
function folder(path,   parts, n) {
  n = split(path, parts, "/")
  if (parts[1] == "platform") return "platform"
  if (n == 2) return parts[1]
  return parts[1] "/" parts[2]
}
function complain(why) {
  printf "%s:%d: %s\n", FILENAME, FNR, why
  bad = 1
}
FNR == 1 { from = folder(FILENAME) }
/^[ \t]*#[ \t]*include[ \t]*</ {
  if (from != "platform" &&
      $0 ~ /<(unistd|termios|poll|fcntl|signal|dirent|pty|curses|ncurses|ncursesw\/[a-z]*)\.h>|<sys\/|<arpa\/|<netinet\//)
    complain("operating-system header outside platform/: " $0)
  next
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  inc = $0
  sub(/^[^"]*"/, "", inc)
  sub(/".*$/, "", inc)
  to = folder(inc)
  if (to ~ /^(tests|bench)$|^(tests|bench)\//) { complain("includes " inc " (tests and benchmarks are never included)"); next }
  if (from ~ /^tools\//) {
    if (to != from && to != "tools/frame" && to != "door/records" && to != "platform")
      complain("a tool includes " inc " (tools build on platform/, door/records/ and tools/frame/)")
    next
  }
  if (to ~ /^tools\//) { complain("includes the tool header " inc); next }
  if (!(to in rank)) { complain("includes " inc ", which is in no layer"); next }
  if (from == "door") next  # the program itself
  if (rank[to] > rank[from]) complain("includes " inc ", a higher layer than " from "/")
}
END { exit bad }
'
[ "$stray" = 0 ]
