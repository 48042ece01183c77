#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Calvorex if needed and starts it. Installs only what building and running need; a
# first build leaves the tests and benchmarks out (scripts/test.sh builds them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CALVOREX_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh" run
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  options=(-DCALVOREX_BUILD_TESTS=OFF -DCALVOREX_BUILD_BENCH=OFF)
  echo "Building Calvorex in $build (the first build takes about half a minute)"
fi
bash "$root/scripts/build.sh" "${options[@]}"
if [ ! -x "$build/ui/calvorex" ]; then
  # A build without the window (CALVOREX_BUILD_UI=OFF) has only the console program, which would
  # sit waiting for keys on standard input: say so rather than start it in the window's place.
  echo "run.sh: $build has no window program (configured with CALVOREX_BUILD_UI=OFF?)." >&2
  echo "run.sh: configure it with -DCALVOREX_BUILD_UI=ON, or run $build/cli/calvorex-cli for the console." >&2
  exit 1
fi
exec "$build/ui/calvorex" "$@"
