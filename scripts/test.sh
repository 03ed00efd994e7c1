#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test.
# Usage: scripts/test.sh [--sanitize]   (the sanitized build goes to build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  extra=(-DNRV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$build" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
