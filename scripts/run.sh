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
if [ ! -x "$program" ]; then
  echo "The build is done; the program KVSA itself is not part of this edition yet."
  echo "The empty template and the demo database are in $build/bin/DATASTRUC and $build/bin/DEMODATA."
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start KVSA under a virtual display with:"
  echo "  xvfb-run -a $program"
  echo "or from a desktop session: $program"
  exit 1
fi
exec "$program"
