#!/usr/bin/env bash
# Builds the engine, conversion, settings logic, their tests and calvorex-cli for Windows with
# MinGW-w64. With --wine LINUX_BUILD it then runs them under wine in a fresh prefix: the test
# suites, and the comparison with the Linux build in LINUX_BUILD of the numeric dump and of the
# key lines through both calvorex-cli binaries, which must agree byte for byte (line endings aside).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux=""
if [ "${1:-}" = "--wine" ]; then linux="$(cd "${2:?--wine needs the Linux build folder}" && pwd)"; fi

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64-posix)
command -v x86_64-w64-mingw32-windres >/dev/null 2>&1 || need+=(binutils-mingw-w64-x86-64)
[ -d /usr/src/googletest/googletest ] || need+=(googletest)
if [ -n "$linux" ]; then command -v wine >/dev/null 2>&1 || need+=(wine wine64); fi
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

build="${CALVOREX_WINDOWS_BUILD_DIR:-$root/build-windows}"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCALVOREX_BUILD_UI=OFF -DCALVOREX_BUILD_BENCH=OFF \
  -DCALVOREX_MPFR_TESTS=OFF -DCALVOREX_GTEST_SOURCE=/usr/src/googletest/googletest >/dev/null
cmake --build "$build" --parallel "$(nproc)"
echo "Windows build: $build/cli/calvorex-cli.exe"
[ -n "$linux" ] || exit 0

# A clean Windows: a new prefix, no MinGW DLLs on the path. Every wine step is bounded in time.
prefix="$(mktemp -d)"
cleanup() { WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"; }
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH=""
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
