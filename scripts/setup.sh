#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Calvorex needs on Debian 12, only what is missing:
#   setup.sh run    building and running it (compiler, CMake, Qt)
#   setup.sh        that and everything the tests and benchmarks need
# Exits 100 when packages are missing and it can neither be root nor use sudo; it then prints
# the apt-get line to run as root.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n libmpfr-dev libgmp-dev
  fonts-dejavu-core fonts-liberation xdg-utils
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-private-dev libx11-dev
  xvfb xauth xdotool x11-utils imagemagick openbox
  dbus dbus-x11 at-spi2-core python3 python3-pyatspi
  clang libclang-rt-14-dev xclip qt6ct
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  # No root and no sudo: say what root must run rather than fail on a missing command.
  echo "setup.sh: these packages are missing: ${missing[*]}" >&2
  echo "setup.sh: run as root, then run this script again:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 100
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
