#!/usr/bin/env bash
# The main job: the account activity and balance table (Trialbal_N) of the demo ledger
# for the whole of 2016, every account, levels 1 to 3, written as PDF and Excel.
# Usage: scripts/main-job.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-out/main-job}
ledger="$build/ledger/demo.db"
if [ ! -f "$ledger" ]; then
  mkdir -p "$(dirname "$ledger")"
  "$build/bin/ledgergen" --size demo --out "$ledger"
fi
mkdir -p "$out"
rm -f "$out"/Trialbal_N-1.pdf "$out"/Trialbal_N-1.xlsx
# The demo ledger's main responsibility and operating unit (ledger/facts.h).
export NRV_SETTINGS=/dev/null   # use the logon context below, never a settings file
export NRV_LOGON="sqlite:$(realpath "$ledger")"
export NRV_RESP_ID=50601
export NRV_ORG_ID=101
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Qt wants a private runtime folder; a batch run may have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
"$build/bin/nrvhost" --batch --out "$out" --pdf --xlsx Trialbal_N \
  set:YearCB=2016 choose:MonthCB1=01 choose:MonthCB2=12 \
  set:CodeCB2=9999 set:ComboBox1=1 set:ComboBox2=3 \
  click:Button1 click:Button2
echo "PDF:   $out/Trialbal_N-1.pdf"
echo "Excel: $out/Trialbal_N-1.xlsx"
