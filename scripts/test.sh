#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Calvorex (benchmarks included) and runs every CTest suite once; .ci/run adds the
# sanitizers, the fuzzers, the Windows build under wine, the screen-reader check, the soak and the
# package check.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" test
# A build folder that scripts/run.sh configured has the tests off: turn them on.
bash "$root/scripts/build.sh" -DCALVOREX_BUILD_TESTS=ON -DCALVOREX_BUILD_BENCH=ON
build="${CALVOREX_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
