#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the engine, conversion, settings logic, their tests, calvorex-cli with its resources and
# the installer for Windows with MinGW-w64: check-windows.sh [--wine] [LINUX_BUILD]. The icon
# comes from the Linux build in LINUX_BUILD (default build/), which draws it. With --wine the
# results are then checked under wine in a fresh prefix: the test suites, those against MPFR
# among them (the accuracy sweep of every scientific function too); the numeric dump and the
# key lines through both calvorex-cli binaries, which must agree with LINUX_BUILD's byte for byte
# (line endings aside); and the installer, installed silently per user and for all users with the
# folder put on PATH, run by name and uninstalled, leaving PATH as it was and nothing in Temp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/packages.sh"
wine=0
if [ "${1:-}" = "--wine" ]; then wine=1; shift; fi
linux="$(cd "${1:-$root/build}" && pwd)"
icon="$linux/data/windows/calvorex.ico"
[ -f "$icon" ] || { echo "check-windows.sh: no $icon: build the window on Linux first" >&2; exit 2; }

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64-posix)
command -v x86_64-w64-mingw32-windres >/dev/null 2>&1 || need+=(binutils-mingw-w64-x86-64)
[ -d /usr/src/googletest/googletest ] || need+=(googletest)
command -v makensis >/dev/null 2>&1 || need+=(nsis)
command -v m4 >/dev/null 2>&1 || need+=(m4)
command -v dpkg-source >/dev/null 2>&1 || need+=(dpkg-dev)
if [ $wine -eq 1 ]; then command -v wine >/dev/null 2>&1 || need+=(wine wine64); fi
[ ${#need[@]} -eq 0 ] || install_packages check-windows.sh "${need[@]}" >/dev/null

build="${CALVOREX_WINDOWS_BUILD_DIR:-$root/build-windows}"

# GMP and MPFR for MinGW-w64, static, built once into the build folder from Debian's source
# packages of the very versions the Linux build links, so both decide their last roundings alike.
mp="$build/multiprecision"
gmp_version="$(dpkg-query -W -f='${source:Version}' libgmp-dev)"
mpfr_version="$(dpkg-query -W -f='${source:Version}' libmpfr-dev)"
if [ "$(cat "$mp/versions" 2>/dev/null)" != "gmp $gmp_version mpfr $mpfr_version" ]; then
  echo "== GMP $gmp_version and MPFR $mpfr_version for MinGW-w64 =="
  rm -rf "$mp" && mkdir -p "$mp/src/lists/partial"
  # Debian's source lists, fetched beside the build: the machine's own apt setup stays as it is.
  sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1 >"$mp/src/uri"
  [ -s "$mp/src/uri" ] || echo "http://deb.debian.org/debian" >"$mp/src/uri"
  cat >"$mp/src/deb-src.sources" <<SOURCES
Types: deb-src
URIs: $(cat "$mp/src/uri")
Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt_src=(-o Dir::Etc::SourceList="$mp/src/deb-src.sources" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$mp/src/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_src[@]}" update -qq
  (cd "$mp/src" && apt-get "${apt_src[@]}" source -qq --download-only "gmp=$gmp_version" "mpfr4=$mpfr_version")
  (cd "$mp/src" && dpkg-source -q -x --no-check gmp_*.dsc gmp && dpkg-source -q -x --no-check mpfr4_*.dsc mpfr)
  # Debian's GMP drops its manual and regenerates the build files; here the generated ones
  # merely stop asking for it.
  sed -i 's# doc/Makefile##' "$mp/src/gmp/configure"
  sed -i 's/^\(SUBDIRS = .*\) doc$/\1/' "$mp/src/gmp/Makefile.in"
  cross=(--host=x86_64-w64-mingw32 --prefix="$mp" --enable-static --disable-shared
    CC=x86_64-w64-mingw32-gcc-posix)
  (cd "$mp/src/gmp" && ./configure -q "${cross[@]}" >/dev/null && make -s -j"$(nproc)" >/dev/null &&
    make -s install >/dev/null)
  (cd "$mp/src/mpfr" && ./configure -q "${cross[@]}" --with-gmp="$mp" >/dev/null &&
    make -s -j"$(nproc)" >/dev/null && make -s install >/dev/null)
  rm -rf "$mp/src"
  echo "gmp $gmp_version mpfr $mpfr_version" >"$mp/versions"
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCALVOREX_BUILD_UI=OFF -DCALVOREX_BUILD_BENCH=OFF \
  -DCALVOREX_MPFR_TESTS=ON -DCALVOREX_GTEST_SOURCE=/usr/src/googletest/googletest \
  -DMPFR_INCLUDE_DIR="$mp/include" -DMPFR_LIBRARY="$mp/lib/libmpfr.a" -DGMP_LIBRARY="$mp/lib/libgmp.a" \
  -DCALVOREX_WINDOWS_ICON="$icon" -DCALVOREX_WINDOWS_INSTALLER=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# A clean Windows has only its own DLLs: the program must ask for no other.
imports="$(x86_64-w64-mingw32-objdump -p "$build/cli/calvorex-cli.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')"
if grep -vxE 'kernel32\.dll|msvcrt\.dll|shell32\.dll|user32\.dll|advapi32\.dll' <<<"$imports"; then
  echo "calvorex-cli.exe needs the DLLs above, which a clean Windows does not have"
  exit 1
fi
setup="$(ls "$build"/calvorex-*-setup.exe)"
echo "Windows build: $build/cli/calvorex-cli.exe, installer $setup"
[ $wine -eq 1 ] || exit 0

# A clean Windows: a new prefix, no MinGW DLLs on the path. Every wine step is bounded in time.
prefix="$(mktemp -d)"
cleanup() { WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"; }
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH=""
# wine reads the arguments (UTF-8 key lines) in the locale's character set: a runner may have none set.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
timeout 120 wineboot -i >/dev/null 2>&1 || true

echo "== Windows tests under wine =="
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

echo "== Linux and Windows results compared =="
out="$build/compare"
mkdir -p "$out"
"$linux/tests/portability/calvorex_numeric_dump" >"$out/numbers-linux.txt"
timeout 300 wine "$build/tests/portability/calvorex_numeric_dump.exe" | tr -d '\r' >"$out/numbers-windows.txt"
run_lines() {
  while read -r -a args; do
    [ ${#args[@]} -eq 0 ] || [ "${args[0]:0:1}" = "#" ] && continue
    echo "\$ ${args[*]}"
    status=0
    "$@" "${args[@]}" </dev/null 2>"$out/stderr" || status=$?
    echo "stderr:"
    cat "$out/stderr"
    echo "exit $status"
  done <"$root/tests/portability/key_lines.txt"
}
run_lines "$linux/cli/calvorex-cli" >"$out/keys-linux.txt"
run_lines timeout 60 wine "$build/cli/calvorex-cli.exe" | tr -d '\r' >"$out/keys-windows.txt"
failed=0
for part in numbers keys; do
  if ! cmp -s "$out/$part-linux.txt" "$out/$part-windows.txt"; then
    echo "Linux and Windows differ in $part:"
    diff "$out/$part-linux.txt" "$out/$part-windows.txt" | head -40
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1
echo "$(wc -l <"$out/numbers-linux.txt") numeric lines and $(grep -c '^\$ ' "$out/keys-linux.txt") key lines agree"

echo "== the console transcripts against calvorex-cli.exe =="
# The transcript runner starts the program as a POSIX one: a wrapper runs it under wine and turns
# its CR LF line ends back into LF (standard output stays the device it was given, if it is one).
cat >"$out/calvorex-cli-wine" <<WRAPPER
#!/usr/bin/env bash
err=\$(mktemp)
trap 'rm -f "\$err"' EXIT
if [ -c /proc/self/fd/1 ]; then
  timeout 60 wine "$build/cli/calvorex-cli.exe" "\$@" 2>"\$err"
  status=\$?
else
  timeout 60 wine "$build/cli/calvorex-cli.exe" "\$@" 2>"\$err" | tr -d '\r'
  status=\${PIPESTATUS[0]}
fi
tr -d '\r' <"\$err" >&2
exit \$status
WRAPPER
chmod +x "$out/calvorex-cli-wine"
timeout 600 "$linux/tests/cli/calvorex_transcript" --windows "$out/calvorex-cli-wine" "$root"/tests/cli/transcripts

echo "== what a console shows (wine's console on a pseudo-terminal) =="
# Through a console the text goes as UTF-16: the Russian hint and the division sign must show as
# the Linux program prints them, not as the bytes read in another code page.
hint="$("$linux/cli/calvorex-cli" --lang ru 1 / 0 = 2>&1 >/dev/null || true)"
shown="$(timeout 60 script -qfc "wine '$build/cli/calvorex-cli.exe' --lang ru --trace 1 / 0 =" /dev/null </dev/null |
  sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r')"
if ! grep -qF "$hint" <<<"$shown" || ! grep -qF "÷" <<<"$shown"; then
  printf 'the console showed:\n%s\ninstead of a trace with ÷ and:\n%s\n' "$shown" "$hint"
  exit 1
fi
echo "the console shows: $hint"

echo "== the installer under wine =="
drive="$prefix/drive_c"
temp="$(timeout 60 winepath -u "$(timeout 60 wine cmd /c echo %TEMP% | tr -d '\r')")"
[ -d "$temp" ] || { echo "no Temp folder in the wine prefix ($temp)"; exit 1; }
path_of() {  # path_of ROOT_KEY: the Path value of that environment, "" when there is none
  local key='HKCU\Environment'
  [ "$1" = HKLM ] && key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
  timeout 60 wine reg query "$key" /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]*SZ *//Ip'
}
set_user_path() { timeout 60 wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null; }
# The user's PATH already names a folder whose name starts like the program's: it must stay.
set_user_path 'C:\Tools;C:\Calvorex2'
for mode in CurrentUser AllUsers; do
  if [ $mode = CurrentUser ]; then
    menu="$(ls -d "$drive"/users/*/AppData/Roaming | grep -v /Public/ | head -n 1)"
    root_key=HKCU
  else
    menu="$drive/ProgramData"
    root_key=HKLM
  fi
  path_before="$(path_of $root_key)"
  rm -rf "$temp"/*
  timeout 120 wine "$setup" /S "/$mode" /PATH '/D=C:\Calvorex' || { echo "the $mode installation failed"; exit 1; }
  result="$(timeout 60 wine "$drive/Calvorex/calvorex-cli.exe" 2 + 3 = | tr -d '\r')"
  [ "$result" = "5" ] || { echo "the installed calvorex-cli.exe printed '$result' for 2 + 3 ="; exit 1; }
  for f in LICENSE.txt README.txt help/style.css help/en/index.html help/en/console.html help/ru/index.html \
    help/ru/console.html; do
    [ -f "$drive/Calvorex/$f" ] || { echo "the $mode installation has no $f"; exit 1; }
  done
  cmp -s "$drive/Calvorex/LICENSE.txt" "$root/LICENSE" || { echo "LICENSE.txt is not the licence"; exit 1; }
  expected="${path_before:+$path_before;}C:\Calvorex"
  [ "$(path_of $root_key)" = "$expected" ] ||
    { echo "$mode: PATH is '$(path_of $root_key)', not '$expected'"; exit 1; }
  # A new console finds the program by its name alone.
  # (An empty WINEPATH puts an empty entry first, after which wine's cmd finds nothing.)
  result="$(cd "$temp" && env -u WINEPATH timeout 60 wine cmd /c "calvorex-cli 2 xy 10 =" | tr -d '\r')"
  [ "$result" = "1024" ] || { echo "$mode: calvorex-cli through PATH printed '$result'"; exit 1; }
  [ -f "$menu/Microsoft/Windows/Start Menu/Programs/Calvorex/Calvorex console.lnk" ] || { echo "no Start-menu entry ($mode)"; exit 1; }
  key="$root_key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Calvorex"
  timeout 60 wine reg query "$key" /v UninstallString >/dev/null 2>&1 || { echo "no uninstall entry ($mode)"; exit 1; }
  # The uninstaller runs a copy of itself and returns at once: wait for every wine process.
  timeout 120 wine "$drive/Calvorex/uninstall.exe" /S "/$mode"
  timeout 120 wineserver -w
  [ ! -e "$drive/Calvorex" ] || { echo "the $mode uninstallation left $(ls "$drive/Calvorex")"; exit 1; }
  [ ! -e "$menu/Microsoft/Windows/Start Menu/Programs/Calvorex" ] || { echo "the Start-menu entry stayed ($mode)"; exit 1; }
  ! timeout 60 wine reg query "$key" >/dev/null 2>&1 || { echo "the uninstall entry stayed ($mode)"; exit 1; }
  [ "$(path_of $root_key)" = "$path_before" ] ||
    { echo "$mode: after uninstalling PATH is '$(path_of $root_key)', not '$path_before'"; exit 1; }
  left="$(cd "$temp" && ls -A)"
  [ -z "$left" ] || { echo "$mode: the installer or uninstaller left in Temp: $left"; exit 1; }
  echo "installed ($mode) with licence, README and help, on PATH; ran 2 + 3 = (5) and 2 xy 10 = (1024) by name; uninstalled, PATH as before, Temp empty"
done
# Without /PATH the PATH is left alone.
set_user_path 'C:\Tools'
timeout 120 wine "$setup" /S /CurrentUser '/D=C:\Calvorex' || { echo "the installation without /PATH failed"; exit 1; }
[ "$(path_of HKCU)" = 'C:\Tools' ] || { echo "the installation without /PATH changed PATH to '$(path_of HKCU)'"; exit 1; }
timeout 120 wine "$drive/Calvorex/uninstall.exe" /S /CurrentUser
timeout 120 wineserver -w
[ "$(path_of HKCU)" = 'C:\Tools' ] || { echo "the uninstallation changed a PATH it had not set: '$(path_of HKCU)'"; exit 1; }

echo "== the installer with a window, a stand-in for the Qt build =="
# Debian has no MinGW Qt: calvorex-cli.exe stands in for calvorex.exe and a script for windeployqt
# (it puts the compiler runtime beside the program and a plugin folder), so the deployment step,
# the installer's window part and its uninstaller list are built and tried all the same.
standin="$out/standin"
rm -rf "$standin" && mkdir -p "$standin/bin"
cp "$build/cli/calvorex-cli.exe" "$standin/calvorex.exe"
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" "$standin/bin/"
cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)" "$standin/bin/" 2>/dev/null ||
  cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$standin/bin/"
cat >"$standin/windeployqt" <<'DEPLOY'
#!/usr/bin/env bash
# windeployqt's part: the compiler runtime and a plugin folder beside the program given last.
dir="$(dirname "${@: -1}")"
mkdir -p "$dir/platforms"
cp "$(dirname "$0")/bin/libstdc++-6.dll" "$dir/"
cp "$(dirname "$0")/bin/libgcc_s_seh-1.dll" "$dir/platforms/qwindows.dll"
DEPLOY
chmod +x "$standin/windeployqt"
cmake -DSTAGE="$standin/window" -DPROGRAM="$standin/calvorex.exe" -DWINDEPLOYQT="$standin/windeployqt" \
  -DQT_BIN="$standin/bin" -DSYSTEM_DIR="$drive/windows/system32" -DOBJDUMP="$(command -v x86_64-w64-mingw32-objdump)" \
  -DLIST="$standin/window-files.nsh" \
  -P "$root/data/windows/deploy_window.cmake"
[ -f "$standin/window/libwinpthread-1.dll" ] || { echo "the deployment step missed a DLL that a DLL needs"; exit 1; }
makensis -V2 -WX -DVERSION=0.0.0 -DOUTFILE="$standin/calvorex-0.0.0-setup.exe" -DCLI_EXE="$build/cli/calvorex-cli.exe" \
  -DWINDOW_DIR="$standin/window" -DWINDOW_FILES="$standin/window-files.nsh" -DICON="$icon" \
  -DLICENSE="$root/LICENSE" -DREADME="$root/README.md" -DHELP_DIR="$root/help" \
  "$root/data/windows/calvorex.nsi"
timeout 120 wine "$standin/calvorex-0.0.0-setup.exe" /S /CurrentUser '/D=C:\CalvorexWindow'
installed="$drive/CalvorexWindow"
for f in calvorex.exe calvorex-cli.exe libstdc++-6.dll libwinpthread-1.dll platforms/qwindows.dll help/en/index.html \
  help/ru/index.html uninstall.exe; do
  [ -f "$installed/$f" ] || { echo "the installer with a window did not install $f"; exit 1; }
done
menu="$(ls -d "$drive"/users/*/AppData/Roaming | grep -v /Public/ | head -n 1)/Microsoft/Windows/Start Menu/Programs/Calvorex"
[ -f "$menu/Calvorex.lnk" ] || { echo "no Start-menu entry for the window"; exit 1; }
timeout 120 wine "$installed/uninstall.exe" /S /CurrentUser
timeout 120 wineserver -w
[ ! -e "$installed" ] || { echo "the uninstaller left $(cd "$installed" && find . -mindepth 1)"; exit 1; }
[ ! -e "$menu" ] || { echo "the window's Start-menu entry stayed"; exit 1; }
echo "installed the stand-in window with its DLLs, plugin folder and help pages, uninstalled every file"
