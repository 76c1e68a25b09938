#!/usr/bin/env bash
# Builds KVSA and starts it on the demo database with the embedded engine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/deps.sh

build="${KV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF
cmake --build "$build"

program="$build/bin/KVSA"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. KVSA is built; start it from a desktop session with:"
  echo "  $program"
  echo "or under a virtual display (xvfb-run comes with scripts/deps.sh):"
  echo "  xvfb-run -a $program"
  exit 1
fi
exec "$program"
