#!/usr/bin/env bash
# The sample content loads through the client's main job: exit status 0 and one "Name rows"
# line for every table the list names (all 98), none skipped.
# usage: sample-loads.sh RAKMOOR CONTENT_DIR
set -euo pipefail
rakmoor=$1 content=$2
out=$("$rakmoor" tables "$content")
expected=$(tr '\r' '\n' <"$content/Table/TableList.txt" | grep -v '^$' | sort)
if [ "$(wc -l <<<"$expected")" -ne 98 ]; then echo "the list names $(wc -l <<<"$expected") tables, not 98"; exit 1; fi
if grep -vE '^[A-Za-z]+ [0-9]+$' <<<"$out"; then echo "lines above are not 'Name rows'"; exit 1; fi
if ! diff <(cut -d' ' -f1 <<<"$out" | sort) <(echo "$expected"); then echo "printed names differ from the list"; exit 1; fi
if grep -E ' 0$' <<<"$out"; then echo "tables above have no rows"; exit 1; fi
echo "98 tables loaded"
