#!/usr/bin/env bash
# Installs what the project needs, builds it and runs the main job on the demo ledger.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
exec scripts/main-job.sh build
