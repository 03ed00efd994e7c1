#!/usr/bin/env bash
# The main job: until the first report lands, the host lists the packages it can load.
set -euo pipefail
build=${1:-build}
"$build/bin/nrvhost" --list
