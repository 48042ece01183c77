# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real window.
# start_xvfb DIR WIDTHxHEIGHT: Xvfb on a display nobody else uses (it picks one and tells), its
# log in DIR; sets xvfb_pid (the caller kills it) and DISPLAY, and returns once the server answers.
start_xvfb() {
  local dir="$1" size="$2"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(cat "$dir/display")"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# The EXIT trap of such a script: stops the window ($app_pid) and the server ($xvfb_pid) and removes
# the scratch folder ($work), kept instead when CALVOREX_E2E_KEEP is set.
window_cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "${CALVOREX_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
