#!/usr/bin/env bash
# Runs every report's largest request (requests.txt) through the batch host on a ledger and
# prints a table of stages: the run without output (start-up, queries and preparation), the
# part of it spent in the queries (SQL s: time in sqlite3_step, measured by the preloaded
# libnrv_sqlstep_time.so of the build; "-" without it), the extra time of the PDF and of the
# Excel export each written alone, the pages, and the time and peak memory of the run with
# both exports (which the host writes at the same time). Each figure is the median of RUNS
# runs. For one request's time per query, run the host by hand with that library preloaded
# and NRV_SQLSTEP_TIME_QUERIES=FILE (see sqlstep_time.c).
#
# Usage: bench/requests/run-all.sh [--build DIR] [--ledger FILE] [--runs N] [--only PACKAGE]
#                                  [--skip PACKAGE] [--requests FILE]
#   defaults: --build build, --ledger build/ledger/large.db (else /work/large.db), --runs 3,
#   --requests bench/requests/requests.txt (the large ledger this tree generates)
# Write the large ledger first: build/bin/ledgergen --size large --out build/ledger/large.db
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build
ledger=
runs=3
only=
skip=
requests=bench/requests/requests.txt
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --ledger) ledger=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --skip) skip=$2; shift 2 ;;
    --requests) requests=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
if [ -z "$ledger" ]; then
  ledger=$build/ledger/large.db
  [ -f "$ledger" ] || ledger=/work/large.db
fi
[ -f "$ledger" ] || { echo "no ledger at $ledger (see the usage above)" >&2; exit 2; }
host=$build/bin/nrvhost
[ -x "$host" ] || { echo "no host at $host: build first" >&2; exit 2; }
sqlstep=$(realpath -qe "$build/bin/libnrv_sqlstep_time.so" || true)

export NRV_LOGON="sqlite:$(realpath "$ledger")" NRV_RESP_ID=50601 NRV_ORG_ID=101
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run: prints "seconds peak_kb" for the host with the given output options. With
# PRELOAD set it runs under the query timer, which writes its seconds to $work/sql.
run_once() {
  local steps=$1; shift
  rm -rf "$work/out" "$work/sql"; mkdir "$work/out"
  LD_PRELOAD=${PRELOAD:-} NRV_SQLSTEP_TIME_OUT=$work/sql /usr/bin/time -f "%e %M" -o "$work/time" \
    "$host" --batch --now "2026-12-31 12:00:00" --out "$work/out" "$@" "${package}" \
    --steps "$steps" > "$work/log" 2>&1 || { echo "failed: $package $*" >&2; cat "$work/log" >&2; return 1; }
  cat "$work/time"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

printf '%-15s %6s %9s %6s %8s %8s %8s %9s\n' Report Pages "Q+prep s" "SQL s" "PDF s" "Excel s" \
  "Total s" "Peak MB"
n=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  package=${line%%|*}
  [ -z "$only" ] || [ "$only" = "$package" ] || continue
  [ "$skip" != "$package" ] || continue
  n=$((n + 1))
  steps=$work/steps-$n.txt
  tr ' ' '\n' <<< "${line#*|}" > "$steps"
  base=(); sql=(); pdf=(); xlsx=(); both=(); peak=()
  for _ in $(seq "$runs"); do
    base+=("$(PRELOAD=$sqlstep run_once "$steps" | cut -d' ' -f1)")
    [ -z "$sqlstep" ] || sql+=("$(cat "$work/sql" 2>/dev/null || echo 0)")
    pdf+=("$(run_once "$steps" --pdf | cut -d' ' -f1)")
    xlsx+=("$(run_once "$steps" --xlsx | cut -d' ' -f1)")
    r=$(run_once "$steps" --pdf --xlsx)
    both+=("${r% *}"); peak+=("${r#* }")
  done
  pages=$(pdfinfo "$(ls "$work"/out/*.pdf | head -1)" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  b=$(printf '%s\n' "${base[@]}" | median)
  q=-
  [ -z "$sqlstep" ] || q=$(printf '%s\n' "${sql[@]}" | median)
  p=$(printf '%s\n' "${pdf[@]}" | median)
  x=$(printf '%s\n' "${xlsx[@]}" | median)
  t=$(printf '%s\n' "${both[@]}" | median)
  m=$(printf '%s\n' "${peak[@]}" | median)
  printf '%-15s %6s %9.2f %6s %8.2f %8.2f %8.2f %9.0f\n' "$package" "${pages:-?}" "$b" "$q" \
    "$(echo "$p - $b" | bc -l)" "$(echo "$x - $b" | bc -l)" "$t" "$(echo "$m / 1024" | bc -l)"
done < "$requests"
