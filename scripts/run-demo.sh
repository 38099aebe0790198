#!/bin/sh
# Builds the door and starts a local session on a demo home directory
# (demo/ in the source tree): the door, a default VELDRIX.CFG from
# veldrix-cfg, and whatever list the door keeps there.
set -e
cd "$(dirname "$0")/.."
sh scripts/build.sh --target veldrix veldrix-cfg
mkdir -p demo
cp build/bin/veldrix demo/veldrix
[ -f demo/VELDRIX.CFG ] || build/bin/veldrix-cfg init demo/VELDRIX.CFG
cd demo
exec ./veldrix /L "$@"
