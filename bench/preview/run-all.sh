#!/usr/bin/env bash
# From "显示" to page 1 on screen in the window host, for every request of
# bench/requests/requests.txt on a ledger: the queries (until the report is handed to the
# preview), the first paint of page 1, and the end of the preparation, each the median of
# RUNS runs, with the preview opening on page 1 (incremental) and after every page is
# prepared (whole), side by side.
#
# Usage: bench/preview/run-all.sh [--build DIR] [--ledger FILE] [--runs N] [--only PACKAGE]
#                                 [--skip PACKAGE] [--timeout SECONDS]
#   default ledger: build/ledger/large.db (ninja -C build ledger_large)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build
ledger=
runs=3
only=
skip=
limit=120
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --ledger) ledger=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --skip) skip=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
bench=$build/bin/preview_bench
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 2; }
[ -n "$ledger" ] || ledger=$build/ledger/large.db
[ -f "$ledger" ] || { echo "no ledger at $ledger (write it with: ninja -C $build ledger_large)" >&2; exit 2; }
export NRV_SETTINGS=/dev/null NRV_LOGON="sqlite:$(realpath "$ledger")" NRV_RESP_ID=50601 NRV_ORG_ID=101
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }

printf '%-15s %6s %8s %10s %10s %10s\n' Report Pages "Query s" "Page 1 s" "Whole s" "Prepared s"
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  package=${line%%|*}
  [ -z "$only" ] || [ "$only" = "$package" ] || continue
  [ "$skip" != "$package" ] || continue
  read -r -a steps <<< "${line#*|}"
  q=(); p=(); w=(); d=(); pages=?
  for _ in $(seq "$runs"); do
    out=$(timeout "$limit" "$bench" "$package" "${steps[@]}" 2>/dev/null | tail -1) || { echo "$package: failed or over ${limit}s" >&2; continue 2; }
    q+=("$(field handed <<< "$out")"); p+=("$(field first_paint <<< "$out")"); d+=("$(field prepared <<< "$out")")
    pages=$(field pages <<< "$out")
    out=$(timeout "$limit" "$bench" --whole "$package" "${steps[@]}" 2>/dev/null | tail -1) || { echo "$package: failed or over ${limit}s" >&2; continue 2; }
    w+=("$(field first_paint <<< "$out")")
  done
  printf '%-15s %6s %8.2f %10.2f %10.2f %10.2f\n' "$package" "$pages" \
    "$(printf '%s\n' "${q[@]}" | median)" "$(printf '%s\n' "${p[@]}" | median)" \
    "$(printf '%s\n' "${w[@]}" | median)" "$(printf '%s\n' "${d[@]}" | median)"
done < bench/requests/requests.txt
