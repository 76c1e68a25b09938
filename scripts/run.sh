#!/usr/bin/env bash
# Builds KVSA and starts it on the demo database with the embedded engine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/deps.sh

build="${KV_BUILD_DIR:-$root/build}"
# The same build folder as the tests; only the program and what it needs beside it are built.
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --target KVSA kv_template kv_demo

program="$build/bin/KVSA"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. KVSA is built; start it from a desktop session with:"
  echo "  $program"
  echo "or under a virtual display (xvfb-run comes with scripts/deps.sh):"
  echo "  xvfb-run -a $program"
  exit 1
fi
exec "$program"
