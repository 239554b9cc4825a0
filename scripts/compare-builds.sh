#!/usr/bin/env bash
# Plays the same bot battle royales with two builds of the client and fails unless every match
# ends with the same final checksum from both: the simulation is bit for bit the same whichever
# compiler built it. Usage: compare-builds.sh RAKMOOR_A RAKMOOR_B CONTENT_DIR
# Every match of both builds plays at once: the clang build is the unoptimised sanitizer build,
# and played one match at a time it would set the pace of the whole run.
set -euo pipefail
a="$1" b="$2" content="$3"
work="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
matches=("--rules 1 --players 18 --bots 18 --seed 7" "--rules 2 --players 18 --bots 18 --seed 3")
for n in "${!matches[@]}"; do
  # shellcheck disable=SC2086
  "$a" match ${matches[$n]} --content "$content" >"$work/a$n.out" &
  pids+=($!)
  # shellcheck disable=SC2086
  "$b" match ${matches[$n]} --content "$content" >"$work/b$n.out" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
pids=()
for n in "${!matches[@]}"; do
  sum_a="$(grep '^checksum ' "$work/a$n.out" || true)"
  sum_b="$(grep '^checksum ' "$work/b$n.out" || true)"
  if [ -n "$sum_a" ] && [ "$sum_a" = "$sum_b" ]; then
    echo "match ${matches[$n]}: both $sum_a"
  else
    echo "match ${matches[$n]}: the builds differ ('$sum_a' / '$sum_b')"
    status=1
  fi
done
exit $status
