#!/usr/bin/env bash
# rakmoor tables on content folders that fail: exit status 1 and one error line on standard
# error that names the failed entry whole, its length given and control bytes escaped.
# usage: tables-errors.sh RAKMOOR WORK_DIR
set -euo pipefail
rakmoor=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
fails=0

# check NAME LIST_BYTES EXPECTED_LINE: the list file holds LIST_BYTES (printf format).
check() {
  local name=$1 list=$2 expected=$3 dir="$work/$1"
  mkdir -p "$dir/Table"
  printf "$list" >"$dir/Table/TableList.txt"
  local status=0
  "$rakmoor" tables "$dir" >"$dir/out" 2>"$dir/err" || status=$?
  if [ "$status" -ne 1 ]; then echo "$name: exit status $status, not 1"; fails=1; fi
  if ! grep -aqxF -- "$expected" "$dir/err"; then
    echo "$name: no line '$expected' in:"; cat -v "$dir/err"; fails=1
  fi
}

# A NUL inside a listed name: the whole name, its length, the NUL shown as \0.
check nul-in-name 'Con\0fig\n' \
  'rakmoor tables: table "Con\0fig" (7 bytes): table Con\0fig: cannot load Table/Con\0fig.bytes: the address holds a NUL character'
# Other control bytes and the backslash are escaped too.
check control-bytes 'A\x01\\B\n' \
  'rakmoor tables: table "A\x01\\B" (4 bytes): table A\x01\\B: cannot load Table/A\x01\\B.bytes: no asset at "Table/A\x01\\B.bytes"'

[ "$fails" -eq 0 ] && echo "table errors reported whole"
exit "$fails"
