#!/usr/bin/env bash
# Runs each request of requests.txt through the batch host twice, on the embedded
# logon and on the ODBC logon (unixODBC, the SQLite ODBC driver, the Oracle functions
# loaded as an extension) over the same ledger, and requires the same messages and
# byte-identical text output.
# Usage: compare.sh BIN_DIR LEDGER [DRIVER]   (the SQLite ODBC driver's file or name)
set -uo pipefail
bin=$1
ledger=$(realpath "$2")
driver=${3:-SQLite3}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen NRV_RESP_ID=50601 NRV_ORG_ID=101 XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
odbc="odbc:DRIVER=$driver;Database=$ledger;NoCreat=1;LoadExt=$(realpath "$bin")/libnrv_oracle_functions"
failed=0
n=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  n=$((n + 1))
  package=${line%%|*}
  tr ' ' '\n' <<< "${line#*|}" > "$work/steps"
  for kind in sqlite odbc; do
    mkdir -p "$work/$n/$kind"
    if [ $kind = sqlite ]; then logon="sqlite:$ledger"; else logon=$odbc; fi
    NRV_LOGON=$logon "$bin/nrvhost" --batch --now "2026-12-31 10:00:00" --out "$work/$n/$kind" --txt \
      "$package" --steps "$work/steps" > "$work/$n/$kind.log" 2>&1
    echo "exit $?" >> "$work/$n/$kind.log"
  done
  if ! grep -q '^report 1:' "$work/$n/sqlite.log"; then
    echo "$package: the request gave no report:"; cat "$work/$n/sqlite.log"; failed=1; continue
  fi
  if ! cmp -s "$work/$n/sqlite.log" "$work/$n/odbc.log"; then
    echo "$package: the runs differ:"; diff "$work/$n/sqlite.log" "$work/$n/odbc.log" | head -20; failed=1
  fi
  for f in "$work/$n/sqlite"/*.txt; do
    g="$work/$n/odbc/$(basename "$f")"
    if ! cmp -s "$f" "$g"; then
      echo "$package: $(basename "$f") differs:"; diff "$f" "$g" | head -20; failed=1
    fi
  done
done < "$here/requests.txt"
# A data source that does not exist: the start-up message, the application ended, and
# the password nowhere in what the host prints.
NRV_LOGON="odbc:DSN=NoSuchLedger;UID=u;PWD=Secret4711" "$bin/nrvhost" --batch --out "$work/bad" --txt \
  Trialbal_N click:Button1 > "$work/bad.log" 2>&1
code=$?
if [ $code -ne 5 ] || ! grep -q '无法连接数据库!' "$work/bad.log" || grep -q 'Secret4711' "$work/bad.log"; then
  echo "unknown data source: exit $code, output:"; cat "$work/bad.log"; failed=1
fi
echo "$n requests compared"
exit $failed
