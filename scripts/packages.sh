# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that install from Debian what they lack.

# missing_packages PACKAGE...: those of them not installed, one a line.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# install_packages WHO PACKAGE...: apt-get installs them, as root or through sudo, telling on
# standard output. With neither it says what root must run rather than fail on a missing command,
# and exits 100.
install_packages() {
  local who="$1" sudo=()
  shift
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$who: these packages are missing: $*" >&2
      echo "$who: run as root, then run this script again:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends $*" >&2
      exit 100
    fi
    sudo=(sudo)
  fi
  echo "Installing: $*"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "$@"
}
