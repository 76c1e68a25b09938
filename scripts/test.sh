#!/usr/bin/env bash
# Builds everything on a fresh Debian 12 machine and runs every test.
# Usage: scripts/test.sh [extra ctest arguments]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/deps.sh

build="${KV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"

jobs="$(nproc)"
[ "$jobs" -gt 4 ] && jobs=4
cd "$build"
ctest --output-on-failure --timeout 900 -j "$jobs" "$@"
