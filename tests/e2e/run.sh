#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, as a screen reader sees it: calvorex under Xvfb with a D-Bus session and the
# AT-SPI bus, typed into with xdotool, read through pyatspi. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/xvfb.sh"
build="${CALVOREX_BUILD_DIR:-$root/build}"
app="$build/ui/calvorex"

need_setup=0
for tool in Xvfb xdotool dbus-run-session openbox; do command -v "$tool" >/dev/null || need_setup=1; done
[ -x /usr/libexec/at-spi-bus-launcher ] || need_setup=1
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || need_setup=1
[ "$need_setup" -eq 0 ] || bash "$root/scripts/setup.sh"
if [ ! -x "$app" ]; then
  echo "no calvorex at $app: build first (or set CALVOREX_BUILD_DIR)" >&2
  exit 1
fi

work="$(mktemp -d)"
xvfb_pid=""
trap window_cleanup EXIT  # CALVOREX_E2E_KEEP keeps the logs to look into a failure

start_xvfb "$work" 1024x768

# Nothing from the user's session: own settings folder, runtime folder, locale.
mkdir -m 700 "$work/config" "$work/data" "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

export CALVOREX_APP="$app" CALVOREX_E2E="$root/tests/e2e"
timeout 120 dbus-run-session -- bash -c '
  set -euo pipefail
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  "$CALVOREX_APP" & pid=$!
  trap "kill $pid $bus 2>/dev/null || true; wait 2>/dev/null || true" EXIT
  timeout 90 /usr/bin/python3 "$CALVOREX_E2E/atspi_indicator.py" "$pid"
'
echo "screen reader check passed"
