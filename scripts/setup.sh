#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Calvorex needs on Debian 12, only what is missing:
#   setup.sh run    building and running it (compiler, CMake, Qt)
#   setup.sh        that and everything the tests and benchmarks need
# Exits 100 when packages are missing and it can neither be root nor use sudo; it then prints
# the apt-get line to run as root.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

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

mapfile -t missing < <(missing_packages "${packages[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0
install_packages setup.sh "${missing[@]}"
