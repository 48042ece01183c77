#!/usr/bin/env bash
# Builds Calvorex if needed and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" >/dev/null
build="${CALVOREX_BUILD_DIR:-$root/build}"
if [ -x "$build/ui/calvorex" ]; then
  exec "$build/ui/calvorex" "$@"
fi
exec "$build/cli/calvorex-cli" "$@"
