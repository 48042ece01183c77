#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures of docs/ (the README's and the metainfo's screenshots) from the real window
# of a build, under Xvfb with a first run's preferences, so they show what the program draws now.
#   scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   (defaults: build/, docs/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${CALVOREX_BUILD_DIR:-$root/build}}"
out="${2:-$root/docs}"
. "$root/scripts/xvfb.sh"
app="$build/ui/calvorex"
[ -x "$app" ] || { echo "screenshots.sh: no $app (build first: bash scripts/build.sh)" >&2; exit 1; }
for tool in Xvfb xdotool import xwininfo; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid="" app_pid=""
trap window_cleanup EXIT
start_xvfb "$work" 1024x768
mkdir -m 700 "$work/home" "$work/runtime"
# A first run: the designed colours and fonts, English, no tape kept from before.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
QT_QPA_PLATFORMTHEME= "$app" >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name Calvorex | head -1)" ||
  { echo "screenshots.sh: no window (log: $(cat "$work/app.log"))" >&2; exit 1; }
xdotool windowmove --sync "$window" 40 40 windowfocus --sync "$window"

settle() { sleep 0.6; }
shot() {  # shot NAME: the window's client area
  settle
  import -window "$window" "$work/$1.png"
  mv "$work/$1.png" "$out/$1.png"
  echo "$out/$1.png: $(identify -format '%wx%h' "$out/$1.png")"
}
keys() { xdotool key --window "$window" --delay 60 "$@"; }

keys 1 2 3 4 period 5
shot basic
keys F4; shot compact; keys F4
keys F6; shot scientific; keys F6
keys F7; shot statistics; keys F7
keys F5; shot conversion; keys F5
# The error hint is a window of its own under the indicator: the screen around both.
keys Escape 1 slash 0 Return
settle
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "320x230+$((X - 20))+$((Y - 10))" +repage "$work/error_hint.png"
mv "$work/error_hint.png" "$out/error_hint.png"
echo "$out/error_hint.png: $(identify -format '%wx%h' "$out/error_hint.png")"
