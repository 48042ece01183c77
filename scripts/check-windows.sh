#!/usr/bin/env bash
# Builds the engine, conversion, settings logic and calvorex-cli for Windows with MinGW-w64.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix
fi
build="${CALVOREX_WINDOWS_BUILD_DIR:-$root/build-windows}"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCALVOREX_BUILD_UI=OFF -DCALVOREX_BUILD_TESTS=OFF -DCALVOREX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
echo "Windows build: $build/cli/calvorex-cli.exe"
