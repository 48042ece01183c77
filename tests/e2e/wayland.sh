#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end in a Wayland session, under Debian's headless Weston: once with XWayland, where the
# window must go through it (an X client, WM_CLASS right, stay-on-top offered), once without,
# where it runs on Wayland itself (its app id the desktop entry's, stay-on-top greyed with its
# reason, the error hint a popup of the window). Each time the keys reach the calculator, the
# error hint shows and the tape opens (atspi_wayland.py).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/packages.sh"
build="${CALVOREX_BUILD_DIR:-$root/build}"
app="$build/ui/calvorex"
app_id="$(sed -n 's/^CALVOREX_APP_ID:STRING=//p' "$build/CMakeCache.txt")"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$build/data/$app_id.desktop")"

need=()
command -v weston >/dev/null || need+=(weston)
command -v Xwayland >/dev/null || need+=(xwayland)
[ -d /usr/lib/x86_64-linux-gnu/qt6/plugins/wayland-shell-integration ] || need+=(qt6-wayland)
for tool in xprop dbus-run-session; do command -v "$tool" >/dev/null || need+=(x11-utils dbus); done
[ -x /usr/libexec/at-spi-bus-launcher ] || need+=(at-spi2-core)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || need+=(python3-pyatspi)
[ ${#need[@]} -eq 0 ] || install_packages "wayland check" "${need[@]}" >/dev/null
[ -x "$app" ] || { echo "no calvorex at $app: build first (or set CALVOREX_BUILD_DIR)" >&2; exit 1; }

work="$(mktemp -d)"
cleanup() { [ -n "${CALVOREX_E2E_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"; }
trap cleanup EXIT

for mode in ${CALVOREX_WAYLAND_MODES:-xwayland native}; do
  echo "-- $mode"
  run="$work/$mode"
  mkdir -p -m 700 "$run" "$run/runtime" "$run/config" "$run/data" "$run/cache"
  xwayland=()
  [ $mode = xwayland ] && xwayland=(--xwayland)
  CALVOREX_APP="$app" CALVOREX_E2E="$root/tests/e2e" RUN="$run" MODE="$mode" APP_ID="$app_id" WM_CLASS="$wm_class" \
  XDG_RUNTIME_DIR="$run/runtime" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache" \
  LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    timeout 150 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM dbus-run-session -- bash -c '
    set -euo pipefail
    fail() { echo "wayland check ($MODE): $*" >&2; exit 1; }
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    pids=($!)
    trap "kill \${pids[*]} 2>/dev/null || true; wait 2>/dev/null || true" EXIT
    weston --backend=headless-backend.so --socket=calvorex-wl --idle-time=0 --log="$RUN/weston.log" "$@" &
    pids+=($!)
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/calvorex-wl" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/calvorex-wl" ] || fail "weston did not start: $(tail -5 "$RUN/weston.log")"
    export WAYLAND_DISPLAY=calvorex-wl XDG_SESSION_TYPE=wayland
    if [ "$MODE" = xwayland ]; then
      for _ in $(seq 100); do grep -q "xserver listening on display" "$RUN/weston.log" && break; sleep 0.1; done
      DISPLAY="$(sed -n "s/.*xserver listening on display \(:[0-9]*\).*/\1/p" "$RUN/weston.log" | head -1)"
      [ -n "$DISPLAY" ] || fail "weston started no XWayland: $(tail -5 "$RUN/weston.log")"
      export DISPLAY
    fi
    # The protocol log shows which platform the window took and the app id it gave.
    WAYLAND_DEBUG=client "$CALVOREX_APP" >"$RUN/app.log" 2>&1 &
    app=$!
    pids+=($app)
    timeout 90 /usr/bin/python3 "$CALVOREX_E2E/atspi_wayland.py" "$app" "$MODE"
    if [ "$MODE" = xwayland ]; then
      ! grep -q "xdg_toplevel" "$RUN/app.log" || fail "the window went to Wayland although XWayland was there"
      window="$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"Calvorex\".*/\1/p" | head -1 || true)"
      [ -n "$window" ] || fail "no X window named Calvorex on $DISPLAY"
      xprop -id "$window" WM_CLASS | grep -q "\"$WM_CLASS\"" || fail "WM_CLASS is $(xprop -id "$window" WM_CLASS), not $WM_CLASS"
      echo "an X client through XWayland on $DISPLAY, WM_CLASS $WM_CLASS"
    else
      grep -q "set_app_id(\"$APP_ID\")" "$RUN/app.log" || fail "no app id $APP_ID: $(grep -m1 set_app_id "$RUN/app.log" || echo none given)"
      # Two windows of their own, the main window and the tape, with the Preferences a third:
      # the error hint is a popup of the main window, not one more.
      [ "$(grep -c "get_toplevel" "$RUN/app.log")" -eq 3 ] ||
        fail "$(grep -c "get_toplevel" "$RUN/app.log") toplevel windows, not 3: $(grep -A1 get_toplevel "$RUN/app.log" | grep -o "set_title(.*)" | tr "\n" " ")"
      grep -q "get_popup" "$RUN/app.log" || fail "the error hint is no popup"
      echo "a Wayland client, app id $APP_ID"
    fi
  ' wayland-check "${xwayland[@]}"
done
echo "wayland check passed"
