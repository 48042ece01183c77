#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (in build-fuzz/, or $CALVOREX_FUZZ_DIR) and runs each for
# a fixed time, all at once, from a copy of its seed corpus. A finding fails the run and its
# reproducer is printed.
#   fuzz/run.sh [seconds] [target...]     e.g. fuzz/run.sh 3600 session settings_file
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse session console statistics settings_load settings_file tape_file)
build="${CALVOREX_FUZZ_DIR:-$root/build-fuzz}"
# CMake, clang and its libFuzzer, installed when missing (a quick look when they are there).
bash "$root/scripts/setup.sh"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALVOREX_FUZZ=ON -DCALVOREX_BUILD_UI=OFF -DCALVOREX_BUILD_TESTS=OFF -DCALVOREX_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$root/fuzz/corpus/$t/"* "$work/$t/corpus/" 2>/dev/null || true
  (
    cd "$work/$t"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/$t/findings/" corpus >"$work/$t/log" 2>&1
  ) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: no finding in $runs runs (${seconds} s)"
  else
    failed=1
    echo "fuzz $t: FINDING"
    grep -E -A12 'invariant broken|ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer|ERROR: LeakSanitizer' \
      "$work/$t/log" | head -60 || tail -40 "$work/$t/log"
    for f in "$work/$t/findings/"*; do
      [ -f "$f" ] || continue
      echo "reproducer ($(wc -c <"$f") bytes), base64:"
      base64 -w 76 "$f"
      echo "to replay: base64 -d > case <<'END' ... END; $build/fuzz/${t}_fuzzer case"
    done
  fi
done
exit "$failed"
