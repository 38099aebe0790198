#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# Run as root (or with sudo available); does nothing when all are present.
set -e
packages="cmake g++ make pkg-config libncurses-dev zlib1g-dev libgtest-dev libgmock-dev libvterm-dev
  zip unzip arj jlha-utils lrzsz clang libclang-rt-dev
  nlohmann-json3-dev libcli11-dev libansilove-dev chromium chromium-driver"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq || true
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
