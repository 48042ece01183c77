#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a packager and a user meet it: a build that needs no test tools, the
# .deb, its desktop entry, metainfo and manual pages validated, lintian, then apt-get install,
# both programs run from /usr/bin (the window under Xvfb, F1 showing the installed help page),
# and apt-get remove leaving none of its files behind. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/xvfb.sh"
. "$root/scripts/packages.sh"
build="${CALVOREX_PACKAGE_BUILD_DIR:-$root/build-deb}"
app_id=org.example.calvorex

bash "$root/scripts/setup.sh" run
tools=(desktop-file-utils appstream groff lintian xvfb xdotool x11-utils)
mapfile -t missing < <(missing_packages "${tools[@]}")
[ ${#missing[@]} -eq 0 ] || install_packages check-package.sh "${missing[@]}" >/dev/null
fail() { echo "package check: $*" >&2; exit 1; }
work_lintian="$(mktemp)"

# The README's recipe: Debian's build flags with every hardening feature, and the time of the
# last commit for every time stamp, so the same sources give the same package bytes.
build_deb() {  # build_deb DIR: the package in DIR
  local dir="$1" log
  rm -rf "$dir"
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  log="$(mktemp)"
  # dpkg-buildflags maps the source folder to "."; the build folder's own name must not reach the
  # debugging data either, or it changes the programs' build ids.
  (cd "$root" &&
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$dir=./build" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
      cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DCALVOREX_BUILD_TESTS=OFF -DCALVOREX_BUILD_BENCH=OFF) >"$log" || { cat "$log" >&2; exit 1; }
  rm -f "$log"
  cmake --build "$dir" --parallel "$(nproc)" >/dev/null
  (cd "$dir" && cpack -G DEB >/dev/null)
}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)" ||
    fail "no SOURCE_DATE_EPOCH and no git history to take it from"
fi
export SOURCE_DATE_EPOCH

echo "-- packager's build (no tests, no benchmarks, Debian's build flags), twice in two folders"
build_deb "$build"
# It must not even look for the test tools.
if grep -Eq '^(GTest_DIR|benchmark_DIR)[:=]' "$build/CMakeCache.txt"; then
  fail "the packager's build looks for GoogleTest or Google Benchmark"
fi
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb_name="calvorex_${version}_$(dpkg --print-architecture).deb"
deb="$build/$deb_name"
[ -f "$deb" ] || fail "cpack made no $deb"
again="$build-again"
build_deb "$again"
if ! cmp -s "$deb" "$again/$deb_name"; then
  command -v diffoscope >/dev/null && diffoscope "$deb" "$again/$deb_name" | head -40 >&2
  fail "two builds of the same sources gave different packages ($deb, $again/$deb_name)"
fi
rm -rf "$again"
echo "both builds gave the same bytes: $(sha256sum "$deb" | cut -c1-16)"
for recommended in qt6-translations-l10n fonts-liberation xdg-utils; do
  dpkg-deb -f "$deb" Recommends | grep -qw "$recommended" || fail "$recommended is not recommended"
done
if dpkg-deb -f "$deb" Depends | grep -Eq 'qt6-translations-l10n|fonts-liberation|xdg-utils'; then
  fail "the package depends on what it only recommends: $(dpkg-deb -f "$deb" Depends)"
fi

echo "-- desktop entry, metainfo, manual pages, lintian"
desktop-file-validate "$build/data/$app_id.desktop"
appstreamcli validate --no-net "$build/data/$app_id.metainfo.xml"
for page in calvorex calvorex-cli; do
  out="$(groff -man -ww -z "$build/data/man/$page.1" 2>&1)"
  [ -z "$out" ] || fail "groff warns on $page(1): $out"
  out="$(man -l "$build/data/man/$page.1" 2>&1 >/dev/null)"
  [ -z "$out" ] || fail "man -l warns on $page(1): $out"
done
# Warnings and notes are shown, errors fail; a hardening tag (informational, so -I) fails too.
lintian -I --fail-on error "$deb" | tee "$work_lintian"
if grep -q 'hardening-' "$work_lintian"; then fail "lintian names missing hardening: $(grep 'hardening-' "$work_lintian")"; fi
rm -f "$work_lintian"

echo "-- apt-get install"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
mapfile -t files < <(dpkg-query -L calvorex)
[ "$(/usr/bin/calvorex --version)" = "Calvorex $version" ] || fail "calvorex --version"
[ "$(/usr/bin/calvorex-cli --version)" = "calvorex-cli $version" ] || fail "calvorex-cli --version"
[ "$(/usr/bin/calvorex-cli 2 + 3 =)" = "5" ] || fail "calvorex-cli 2 + 3 ="

work="$(mktemp -d)"
xvfb_pid="" app_pid=""
trap window_cleanup EXIT
start_xvfb "$work" 1024x768 || fail "no X display"
mkdir -m 700 "$work/home" "$work/config" "$work/data" "$work/runtime" "$work/bin"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
# Nothing is opened outside the program: a home-page or mail link would leave a note here.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

echo "-- the window, started from the menu entry's Exec line"
exec_line="$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")"
wm_class="$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")"
PATH="$work/bin:/usr/bin:/bin" QT_QPA_PLATFORM=xcb $exec_line >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --classname "$wm_class" | head -1)" ||
  window="$(timeout 5 xdotool search --sync --onlyvisible --class "$wm_class" | head -1)" ||
  fail "no window of class $wm_class (log: $(cat "$work/app.log"))"
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"" || fail "WM_CLASS does not name $wm_class"
xdotool windowfocus --sync "$window"
xdotool key --window "$window" F1
# The program's own help window shows the installed page: its title is that page's.
page=/usr/share/calvorex/help/en/window.html
[ -f "$page" ] || fail "no $page installed"
title="$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$page" | head -1)"
# (matched up to its dash, which xdotool may not read back as UTF-8)
timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name "^${title%% —*}" >/dev/null ||
  fail "F1 showed no window titled '$title' (log: $(cat "$work/app.log"))"
[ ! -s "$work/opened" ] || fail "F1 also opened $(cat "$work/opened") outside the program"
echo "F1 showed the installed page $page ($title)"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""

echo "-- apt-get remove"
apt-get remove -y -qq -o DPkg::Lock::Timeout=300 calvorex >/dev/null
left=()
for f in "${files[@]}"; do
  # Folders that other packages share (/usr/share/icons/hicolor/...) stay; nothing of ours may.
  if [ -d "$f" ]; then
    case "$f" in /usr/share/calvorex*|/usr/share/doc/calvorex) left+=("$f") ;; esac
  elif [ -e "$f" ] || [ -L "$f" ]; then
    left+=("$f")
  fi
done
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "package check passed: $(basename "$deb"), ${#files[@]} paths installed and removed"
