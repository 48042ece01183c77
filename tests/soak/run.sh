#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A soak of the real window: calvorex under Xvfb with openbox, a D-Bus session and the AT-SPI bus,
# driven at random for a fixed time by soak.py, which then checks that it lives, answers and did
# not grow in memory after the warm-up.
#   tests/soak/run.sh [seconds] [warm-up seconds]     default 60 and 20 (CI); an hour: 3600 60
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/xvfb.sh"
build="${CALVOREX_BUILD_DIR:-$root/build}"
app="$build/ui/calvorex"
seconds="${1:-60}"
warmup="${2:-20}"

need_setup=0
for tool in Xvfb xdotool xclip xprop dbus-run-session openbox; do command -v "$tool" >/dev/null || need_setup=1; done
[ -x /usr/libexec/at-spi-bus-launcher ] || need_setup=1
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || need_setup=1
[ "$need_setup" -eq 0 ] || bash "$root/scripts/setup.sh"
[ -x "$app" ] || { echo "no calvorex at $app: build first (or set CALVOREX_BUILD_DIR)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  [ -n "${CALVOREX_SOAK_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024

# Nothing from the user's session: own home, settings, data and runtime folders; no browser or
# help viewer may start.
mkdir -m 700 "$work/home" "$work/config" "$work/data" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 BROWSER=true
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

export CALVOREX_APP="$app" CALVOREX_SOAK="$root/tests/soak" SOAK_SECONDS="$seconds" SOAK_WARMUP="$warmup"
timeout $((seconds + 180)) dbus-run-session -- bash -c '
  set -euo pipefail
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  "$CALVOREX_APP" & pid=$!
  trap "kill $pid $wm $bus 2>/dev/null || true; wait 2>/dev/null || true" EXIT
  /usr/bin/python3 "$CALVOREX_SOAK/soak.py" "$pid" "$SOAK_SECONDS" "$SOAK_WARMUP"
'
echo "soak passed"
