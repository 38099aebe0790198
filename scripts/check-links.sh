#!/bin/sh
# Fails when a relative link or an #anchor in README.md or docs/*.md points
# nowhere, naming the file and the line. Anchors are the headings' names as
# GitHub makes them: lower case, punctuation dropped, spaces as hyphens, a
# repeated name numbered -1, -2... Web addresses are not fetched. Any other
# markdown files may be given as arguments instead (paths from the tree's top).
set -e
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  set -- README.md docs/*.md
fi
LC_ALL=C awk '
function slug(text,    s) {
  s = tolower(text)
  gsub(/[^a-z0-9 _\200-\377-]/, "", s)
  gsub(/ /, "-", s)
  return s
}
# "docs/../README.md" -> "README.md"
function normal(path,    n, part, i, out, k, j) {
  n = split(path, part, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (part[i] == "" || part[i] == ".") continue
    if (part[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
    out[++k] = part[i]
  }
  path = ""
  for (j = 1; j <= k; j++) path = path (j > 1 ? "/" : "") out[j]
  return path
}
function dir_of(path) {
  if (path !~ /\//) return ""
  sub(/\/[^\/]*$/, "", path)
  return path "/"
}
function problem(where, text) {
  print where ": " text
  failed = 1
}
# First pass: every heading of every file, outside fenced code.
FNR == 1 { fenced = 0; checked[FILENAME] = 1; delete seen }
pass == 1 && /^ ? ? ?(```|~~~)/ { fenced = !fenced; next }
pass == 1 && !fenced && /^#+ / {
  heading = $0
  sub(/^#+ +/, "", heading)
  sub(/ +#+ *$/, "", heading)
  name = slug(heading)
  if (name in seen) { seen[name]++; name = name "-" seen[name] } else seen[name] = 0
  anchor[FILENAME "#" name] = 1
  next
}
pass == 1 { next }
# Second pass: every link, outside fenced code and code spans.
/^ ? ? ?(```|~~~)/ { fenced = !fenced; next }
fenced { next }
{
  line = $0
  gsub(/`[^`]*`/, "", line)
  while (match(line, /\]\([^)]*\)/)) {
    target = substr(line, RSTART + 2, RLENGTH - 3)
    line = substr(line, RSTART + RLENGTH)
    sub(/^ +/, "", target)
    sub(/ +("[^"]*")?$/, "", target)
    if (target ~ /^[a-z][a-z0-9+.-]*:/) continue
    where = FILENAME ":" FNR
    hash = index(target, "#")
    path = hash ? substr(target, 1, hash - 1) : target
    name = hash ? substr(target, hash + 1) : ""
    if (path == "") file = FILENAME
    else file = normal(dir_of(FILENAME) path)
    if (path != "") {
      if (file ~ /'\''/ || file == "") { problem(where, "cannot check " target); continue }
      if (system("[ -e '\''" file "'\'' ]") != 0) { problem(where, "no file " file " (" target ")"); continue }
    }
    if (name == "") continue
    if (!(file in checked)) { problem(where, "anchor in a file not checked: " target); continue }
    if (!((file "#" name) in anchor)) problem(where, "no heading #" name " in " file)
  }
}
END { exit failed }
' pass=1 "$@" pass=2 "$@"
