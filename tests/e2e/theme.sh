#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, as a user of a desktop theme tool meets it: calvorex under Xvfb with the qt6ct
# platform theme on a dark scheme, the scheme switched while it runs (as the tool writes its
# file), then a view change. The window must show the same pixels as before the switch; the
# theme's log must show that it did read the new scheme while the program ran.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$root/scripts/xvfb.sh"
build="${CALVOREX_BUILD_DIR:-$root/build}"
app="$build/ui/calvorex"

need_setup=0
for tool in Xvfb xdotool import compare; do command -v "$tool" >/dev/null || need_setup=1; done
[ -f /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqt6ct.so ] || need_setup=1
[ "$need_setup" -eq 0 ] || bash "$root/scripts/setup.sh"
[ -x "$app" ] || { echo "no calvorex at $app: build first (or set CALVOREX_BUILD_DIR)" >&2; exit 1; }
schemes=/usr/share/qt6ct/colors

work="$(mktemp -d)"
xvfb_pid="" app_pid=""
trap window_cleanup EXIT
fail() { echo "theme check: $*" >&2; exit 1; }

start_xvfb "$work" 1024x768
mkdir -m 700 "$work/config" "$work/data" "$work/cache" "$work/runtime"
mkdir "$work/config/qt6ct"
scheme() {  # scheme FILE: what the tool does, a new file renamed over the old one
  printf '[Appearance]\ncolor_scheme_path=%s/%s\ncustom_palette=true\nstyle=Fusion\n' "$schemes" "$1" \
    >"$work/config/qt6ct/qt6ct.conf.new"
  mv "$work/config/qt6ct/qt6ct.conf.new" "$work/config/qt6ct/qt6ct.conf"
}
scheme darker.conf
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=qt6ct \
  QT_LOGGING_RULES='qt6ct.debug=true'
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Calvorex$' | head -1)" ||
  fail "no window (log: $(cat "$work/app.log"))"
keys() { xdotool key --window "$window" --delay 80 "$@" 2>/dev/null; sleep 0.5; }
grab() { import -window "$1" "$work/$2.png"; }

keys 1 2 plus 3 Return
keys F5
grab "$window" conversion-before
keys F5

scheme dusk.conf
# The theme reads its file again three seconds after its folder changed.
for _ in $(seq 100); do grep -q 'updating settings' "$work/app.log" && break; sleep 0.1; done
grep -q 'updating settings' "$work/app.log" || fail "the theme never read the new scheme: nothing was checked"
sleep 0.5
keys F5
grab "$window" conversion-after

differ="$(compare -metric AE "$work/conversion-before.png" "$work/conversion-after.png" null: 2>&1 || true)"
if [ "$differ" != 0 ]; then
  cp "$work"/conversion-*.png /tmp/ 2>/dev/null || true
  fail "after the scheme changed, $differ pixels of the window differ (kept: /tmp/conversion-before.png, /tmp/conversion-after.png)"
fi
echo "theme check passed: the scheme switched from darker to dusk while running; the window kept every pixel"
